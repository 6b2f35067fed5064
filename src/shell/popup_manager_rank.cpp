#include "shell/popup_manager.h"

void PopupManager::CheckAndShowRankUnlockPopup() {}

void PopupManager::CheckAndShowRatingPopup() {}

#include "lobby/rank_unlock_popup.h"

void RankUnlockPopup::SetPopup() {}
void RankUnlockPopup::OnClickOK() {}

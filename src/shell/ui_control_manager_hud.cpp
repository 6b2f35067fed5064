#include "shell/ui_control_manager_next.h"

namespace shellnext {

void UIControlManager::RefreshCoinText() {}
void UIControlManager::RefreshJewelText() {}
void UIControlManager::RefreshSupplyText() {}
void UIControlManager::RefreshCoinTextAs(int64_t) {}
void UIControlManager::RefreshJewelTextAs(int) {}
void UIControlManager::RefreshUpperUIText() {}
void UIControlManager::TweenSupplyText() {}
void UIControlManager::RefreshExclamations() {}
void UIControlManager::RefreshShopExclamations() {}
void UIControlManager::RefreshLocalizing() {}
void UIControlManager::RefreshBuffImage() {}
void UIControlManager::RefreshTitleImages() {}
void UIControlManager::RefreshPassiveBuffController() {}
void UIControlManager::RefreshAcademyToggle() {}
void UIControlManager::RefreshBuffMobilizationOrderButton() {}
void UIControlManager::ToggleBattleButtonOn() {}
void UIControlManager::ToggleClosePopupButtonOn() {}

}  // namespace shellnext

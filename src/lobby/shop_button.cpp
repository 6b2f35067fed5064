/*
 * Opens the list, then sets the package exclamation flag before the two refreshes that follow.
 */
#include "lobby/shop_button.h"

#include "shell/ui_control_manager.h"

void ShopButton::OnClick() {
    OpenList();
    if (UIControlManager* ui = UIControlManager::Instance()) {
        ui->markPackageExclamation = true;
        ui->RefreshExclamations();
        ui->RefreshShopExclamations();
    }
}

#include "shell/start_up_calls.h"

#include "model/game_data_manager.h"
#include "shell/ui_control_manager.h"

namespace StartUpCalls {

void TurnOnMainPanelImmediately() {
    GameDataManager::CalculateCapacityCount();
    RefreshHud();
}

void RefreshScreensLocalizing() {}

void RefreshItemSet() {}

void EnterLobbyPanels() {
    if (UIControlManager* ui = UIControlManager::Instance()) ui->ChangePanel(PanelType::GAME);
}

void SendAppLaunchEvents() {
    launchEvents.emplace_back("APP_LAUNCH_v3");
    launchEvents.emplace_back("USER_INFO");
}

void RefreshHud() {
    if (UIControlManager* ui = UIControlManager::Instance()) {
        ui->RefreshCoinText();
        ui->RefreshJewelText();
    }
}

}  // namespace StartUpCalls

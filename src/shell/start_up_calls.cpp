#include "shell/start_up_calls.h"

#include "model/game_data_manager.h"
#include "shell/lobby_flow.h"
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

bool OnTitle() {
    return false;  // the title panel is the screens' (not built yet)
}

bool ChangeRunning() {
    return UIControlManager::isMainPanelEffecting;
}

bool InBattle() {
    UIControlManager* ui = UIControlManager::HasInstance() ? UIControlManager::Instance() : nullptr;
    return ui && ui->currentPanelType == PanelType::BATTLE;
}

void LeaveTitleNow() {
    EnterLobbyFromTitle();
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

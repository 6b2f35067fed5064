/*
 * Gives start-up code a few calls on the main screens without making it hold the screen manager.
 * Calls that need the screens look the manager up each time and do nothing, or answer false, when
 * there is none.
 */
#include "shell/start_up_calls.h"

#include "lobby/lobby_scene.h"
#include "model/game_data_manager.h"
#include "platform/core/object.h"
#include "shell/lobby_flow.h"
#include "shell/ui_control_manager.h"

namespace StartUpCalls {

namespace {
UIControlManager* Screens() {
    return UIControlManager::HasInstance() ? UIControlManager::Instance() : nullptr;
}
}  // namespace

void TurnOnMainPanelImmediately() {
    if (UIControlManager* ui = Screens()) {
        ui->TurnOnMainPanelImmediately();
        return;
    }
    // Without screens, the capacity count is still brought up to date directly.
    GameDataManager::CalculateCapacityCount();
}

void RefreshScreensLocalizing() {
    if (UIControlManager* ui = Screens()) ui->RefreshLocalizing();
}

void RefreshItemSet() {
    RebuildBoardIfBuilt();
}

// The title panel is turned off before the board and game panels are turned on.
void EnterLobbyPanels() {
    UIControlManager* ui = Screens();
    if (!ui) return;
    ui->SetGameBoardUI();
    ui->TurnOffMainPanel();
    ui->TurnOnGameBoardPanelImmediately();
    ui->TurnOnGameUIPanelImmediately();
}

bool OnTitle() {
    UIControlManager* ui = Screens();
    if (!ui || UIControlManager::isMainPanelEffecting) return false;
    // The title leave hides the start button for good.
    const GameObject* panel = ui->mainPanel.Live();
    const GameObject* start = ui->startButtonObj.Live();
    return panel && panel->activeSelf() && start && start->activeSelf();
}

bool ChangeRunning() {
    const UIControlManager* ui = Screens();
    // The static flag is read even without a manager; IsChanging needs one.
    return UIControlManager::isMainPanelEffecting || (ui && ui->IsChanging());
}

bool InBattle() {
    UIControlManager* ui = UIControlManager::HasInstance() ? UIControlManager::Instance() : nullptr;
    return ui && ui->currentPanelType == PanelType::BATTLE;
}

void LeaveTitleNow() {
    EnterLobbyFromTitle();
}

// Appends on every call, so calling it twice queues both events twice.
void SendAppLaunchEvents() {
    launchEvents.emplace_back("APP_LAUNCH_v3");
    launchEvents.emplace_back("USER_INFO");
}

void RefreshHud() {
    if (UIControlManager* ui = Screens()) ui->RefreshUpperUIText();
}

}  // namespace StartUpCalls

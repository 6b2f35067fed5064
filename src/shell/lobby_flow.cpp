#include "shell/lobby_flow.h"

#include "model/local_data_manager.h"
#include "platform/core/engine.h"
#include "services/game_service_manager.h"
#include "shell/bgm_manager.h"
#include "shell/start_up_calls.h"
#include "shell/ui_control_manager.h"

void EnterLobbyFromTitle() {
    if (StartUpCalls::ChangeRunning()) {
        // Refused while the shutter moves; the screen controller logs it.
        if (UIControlManager* ui = UIControlManager::Instance()) ui->TurnOffMainPanel();
        return;
    }
    if (BgmManager* bgm = BgmManager::Instance()) bgm->PlayBgm(BgmType::LobbyBgm);
    StartUpCalls::EnterLobbyPanels();
}

void ReturnToLobbyFromBattle() {
    // A paused or sped-up battle ends at normal speed.
    Time::SetTimeScale(1.0f);
    LocalDataManager::Save_USER_INFO();
    if (UIControlManager* ui = UIControlManager::Instance()) ui->ChangePanel(PanelType::GAME);
    GameServiceManager::ReportScoreOnly();
}

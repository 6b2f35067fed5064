#include "shell/game_flow_manager.h"

#include "platform/core/engine.h"
#if __has_include("shell/ui_control_manager.h")
#include "shell/ui_control_manager.h"
#define TREVANTA_HAS_UI_CONTROL 1
#endif

void GameFlowManager::StartGamePanel() {
    Time::SetTimeScale(1.0f);
#ifdef TREVANTA_HAS_UI_CONTROL
    if (UIControlManager* ui = UIControlManager::Instance()) ui->ChangePanel(PanelType::GAME);
#endif
}

#include "shell/game_flow_manager.h"

#include "platform/core/engine.h"
#include "shell/ui_control_manager.h"

void GameFlowManager::StartGamePanel() {
    Time::SetTimeScale(1.0f);
    if (UIControlManager* ui = UIControlManager::Instance()) ui->ChangePanel(PanelType::GAME);
}

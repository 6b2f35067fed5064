#include "battle/boss_clear_popup.h"

#include "battle/game_manager.h"
#include "battle/result_popup_exit.h"
#include "shell/game_flow_manager.h"
#include "shell/popup_manager.h"

void BossClearPopup::OnEnable() {
    SetResultText();
}

void BossClearPopup::SetResultText() {
    // The reward lines come with the boss payments; the template's text stays.
}

void BossClearPopup::OnClick() {
    if (GameManager* gm = GameManager::Instance()) gm->RefreshCells();
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
    ShowInterstitialAfterBattle();
}

#include "battle/failed_popup.h"

#include "battle/result_popup_exit.h"
#include "shell/game_flow_manager.h"
#include "shell/popup_manager.h"

void FailedPopup::SetResultText() {
    // The summary and its bonus reputation come with the result screens;
    // until then the popup keeps its template text.
}

void FailedPopup::OnClick() {
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
    ShowInterstitialAfterBattle();
}

/*
 * Passes taps on two lobby buttons to the popup and tutorial managers, skipping a manager whose
 * Instance() is null; the save comes first and depends on neither.
 */
#include "lobby/battle_button.h"

#include "model/local_data_manager.h"
#include "shell/popup_manager.h"
#include "shell/tutorial_manager.h"

void BattleButton::OnClick() {
    LocalDataManager::Save_USER_INFO();
    if (PopupManager* popups = PopupManager::Instance())
        popups->ShowPopup(PopupType::StageSelectPopup);
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->CheckAndCompleteTutorial(TutorialType::Battle_3);
}

void BossButton::OnClick() {
    if (PopupManager* popups = PopupManager::Instance())
        popups->ShowPopup(PopupType::BossSelectPopup);
}

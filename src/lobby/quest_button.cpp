/*
 * Reports the Quest_8 tutorial step, then opens the quest list.
 */
#include "lobby/quest_button.h"

#include "shell/tutorial_manager.h"

void QuestButton::OnClick() {
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->CheckAndCompleteTutorial(TutorialType::Quest_8);
    OpenList();
}

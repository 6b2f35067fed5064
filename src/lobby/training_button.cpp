/*
 * Reports the Training_5 tutorial step, then opens the list even without a tutorial manager.
 */
#include "lobby/training_button.h"

#include "shell/tutorial_manager.h"

void TrainingButton::OnClick() {
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->CheckAndCompleteTutorial(TutorialType::Training_5);
    OpenList();
}

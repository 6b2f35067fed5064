/*
 * Keeps one current tutorial type, which callers set, complete by naming that same type, or clear;
 * the in-game check starts nothing and answers false.
 */
#include "shell/tutorial_manager.h"

void TutorialManager::CheckAndTurnOnTutorialInBattle() {}

bool TutorialManager::CheckAndTurnOnTutorialInGame() {
    return false;
}

void TutorialManager::SetTutorial(TutorialType type) {
    currentTutorialType = type;
}

void TutorialManager::CheckAndCompleteTutorial(TutorialType type) {
    if (currentTutorialType == type) currentTutorialType = TutorialType::None;
}

void TutorialManager::HideTutorial() {
    currentTutorialType = TutorialType::None;
}

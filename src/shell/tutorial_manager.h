#pragma once
// The tutorial. Until its steps are built it shows nothing: the battle's
// checks and the controls' reports are accepted and do nothing.

#include "model/enums_shell.h"
#include "platform/core/process_state.h"
#include "platform/core/singleton.h"

class TutorialManager : public MonoSingleton<TutorialManager> {
  public:
    TutorialType currentTutorialType = TutorialType::None;

    // At each stage start; reserves nothing while no step can show.
    void CheckAndTurnOnTutorialInBattle();
    // At the title leave and each lobby arrival: true when a lobby step
    // started; none can while no step is built.
    bool CheckAndTurnOnTutorialInGame();
    void SetTutorial(TutorialType type);
    void CheckAndCompleteTutorial(TutorialType type);
    // Clears a showing step without storing it.
    void HideTutorial();
};

inline const ProcessState::Registrar kTutorialManagerReset("TutorialManager", [] {
    TutorialManager::ResetForTests();
});

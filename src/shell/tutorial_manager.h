#pragma once
// The tutorial. Until its steps are built it shows nothing: the battle's
// checks and the controls' reports are accepted and do nothing.

#include "model/enum_names.h"
#include "platform/core/process_state.h"
#include "platform/core/singleton.h"

// clang-format off
#define TREVANTA_TUTORIAL_TYPES(X)                                                     \
    X(None) X(Enlist_1) X(MergeInsignia_2) X(Battle_3) X(DestroyEnemy_4)               \
    X(Training_5) X(Shoot_6) X(ShootA_7) X(Quest_8) X(TouchToStart_9)
// clang-format on
TREVANTA_ENUM(TutorialType, TREVANTA_TUTORIAL_TYPES)

class TutorialManager : public MonoSingleton<TutorialManager> {
  public:
    TutorialType currentTutorialType = TutorialType::None;

    // At each stage start; reserves nothing while no step can show.
    void CheckAndTurnOnTutorialInBattle();
    void SetTutorial(TutorialType type);
    void CheckAndCompleteTutorial(TutorialType type);
    // Clears a showing step without storing it.
    void HideTutorial();
};

inline const ProcessState::Registrar kTutorialManagerReset("TutorialManager", [] {
    TutorialManager::ResetForTests();
});

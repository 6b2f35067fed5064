#pragma once
// The title panel's menu: its start button leaves the title, accepted only
// from 0.1 s after the title menu wakes, so a tap from the launch does not
// skip the title.

#include <functional>

#include "platform/core/object.h"
#include "platform/core/process_state.h"

class MainPanel : public Behaviour {
  public:
    static constexpr float kInitDelay = 0.1f;

    // Replaces the title-to-lobby step the start button runs (tests).
    static inline std::function<void()> onStartGame;

    bool initComplete = false;

    void Awake() override;
    void DelayInit() { initComplete = true; }
    // The start button: ignored until initComplete.
    void OnClickMenu1();
    void OnClickMenu10() {}

    static void ResetStatics();
};

inline const ProcessState::Registrar kMainPanelReset("MainPanel",
                                                     [] { MainPanel::ResetStatics(); });

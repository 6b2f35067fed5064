#pragma once
// The title panel: its start button leaves the title, accepted only from
// 0.1 s after the title shows so a tap from the launch does not skip it.

#include <functional>

#include "platform/core/object.h"

class MainPanel : public Behaviour {
  public:
    static constexpr float kStartAcceptDelay = 0.1f;

    // What the start button runs once accepted (the start-up's title-to-lobby
    // step); the title leave alone when unset.
    static inline std::function<void()> onStart;

    bool startAccepted = false;

    void OnEnable() override;
    void Update() override;
    // The start button's click: ignored until accepted, then once.
    void OnClickStart();
    // Accepts the start at once (the script's battle command).
    void AcceptStartNow() { startAccepted = true; }

    static void ResetStatics();

  private:
    float shownFor_ = 0.0f;
    bool started_ = false;
};

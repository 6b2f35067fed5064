#pragma once
// Turns the one pointer into the three swipe events of the battle.

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/signal.h"

class Player;

class InputManager : public Behaviour {
  public:
    // The world point where the current press began.
    Vector3 startPosition{};
    // Whose position aims are measured from (set by the scene).
    Handle<Player> player;

    // Shared by the process: press point; aim and press point; release vector.
    static inline Signal<Vector3> OnSwipeStarted;
    static inline Signal<Vector3, Vector3> OnSwipe;
    static inline Signal<Vector3> OnSwipeEnded;

    // startPosition = the world point under the pointer.
    void ResetStartPos();

    void Update() override;

    // The pointer's world point through the main camera (z 0).
    static Vector3 PointerWorldPosition();
    // Drops every listener of the three events.
    static void ResetStatics();

  private:
    Vector3 ShooterPosition() const;
};

inline const ProcessState::Registrar kInputManagerReset("InputManager",
                                                        [] { InputManager::ResetStatics(); });

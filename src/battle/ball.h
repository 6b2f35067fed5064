#pragma once
// One pooled ball of the shooter's volleys. The shooter steps its balls at
// every fixed step, in the order of its `balls` list, through PhysicsStep.

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/signal.h"

class SpriteRenderer;

class Ball : public Behaviour {
  public:
    // The colliders a ball's ray never sees.
    static constexpr int kIgnoredLayer = 8;
    static constexpr int kRayLayerMask = ~(1 << kIgnoredLayer);
    // How far ahead of one step the ray looks.
    static constexpr float kLookAhead = 1.2f;
    // The smallest vertical part a bounce leaves.
    static constexpr float kMinVertical = 0.03f;
    // Above the top wall by less than this, a side hit keeps the ball where it is.
    static constexpr float kSideSnapMargin = 0.5f;
    static constexpr float kShowDelay = 0.09f;

    int power = 1;
    int rank = 1;
    // Raised when the ball comes back (floor, vortex, recall).
    Signal<Ball*> HitFloor;
    Handle<SpriteRenderer> spr;
    float Speed = 0.0f;
    Vector3 Direction{};

    // Stores both and colours the ball with the rank's colour.
    void SetPower(int power, int rank);
    // Hides the sprite, shown again 0.09 s of game time later.
    void Fire();
    void ShowSpr();

    // One fixed step of movement, look-ahead and bounce.
    void PhysicsStep(float dt);

    // Back to the state of a new ball (pool reuse).
    void ResetState();

    // Set by the shooter while the ball is in its `balls` list.
    bool listed = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ReturnToShooter();
    RoutineHandle showRoutine_{};
};

#pragma once
// Per-frame moves and pulses run as routines of a behaviour on the moved
// object, so they end with it. Grid moves go slot to slot: a new move first
// puts a running one on its end point.

#include "platform/core/math.h"
#include "platform/core/object.h"

class SimpleTween : public Behaviour {
  public:
    // The object's SimpleTween, added when it has none.
    static SimpleTween& On(GameObject& object);

    // Waits `delay` (a delay of 0 still waits one frame), then moves the
    // object in world space from `from` to `to` over `time` seconds, linearly,
    // ending exactly on `to`.
    static void DOMove(Transform& transform, Vector3 from, Vector3 to, float time, float delay);
    // Puts a running move on its end point and stops it; nothing when none runs.
    static void CompleteMove(GameObject& object);
    bool isMoving() const { return moving_; }
    Vector3 moveTarget() const { return moveTo_; }

    // The hit pulse on `target`: from `startScale` to startScale x (1 - a) in
    // half of `time`, back in the other half, then exactly `startScale`.
    // Pulses may overlap; each ends on startScale.
    static void DOPunchScale(Transform& target, Vector3 startScale, float amplitude, float time);

    void OnDisable() override;

  private:
    Routine processMove(Vector3 from, Vector3 to, float time, float delay);
    Routine processPunch(Handle<GameObject> target, Vector3 startScale, float amplitude,
                         float time);

    RoutineHandle move_{};
    Vector3 moveTo_{};
    bool moving_ = false;
};

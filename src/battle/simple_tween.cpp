/*
 * Moves objects and pulses their scale with routines that run on a SimpleTween component of the
 * object. A move is tracked in moving_, moveTo_ and move_, so an object has one at a time, and
 * DOMove finishes the old one before it starts the next. Pulses leave no trace in those fields and
 * can overlap a move. On an inactive object no routine starts: a move jumps to its end and a pulse
 * is dropped.
 */
#include "battle/simple_tween.h"

#include <algorithm>

#include "platform/core/engine.h"

SimpleTween& SimpleTween::On(GameObject& object) {
    if (auto* t = object.GetComponent<SimpleTween>()) return *t;
    return object.AddComponent<SimpleTween>();
}

void SimpleTween::OnDisable() {
    // The object stays where the move left it. With the flag down, a later CompleteMove does not
    // throw it onto the old end point.
    moving_ = false;
}

void SimpleTween::CompleteMove(GameObject& object) {
    auto* t = object.GetComponent<SimpleTween>();
    if (!t || !t->moving_) return;
    t->StopRoutine(t->move_);
    t->moving_ = false;
    t->move_ = {};
    object.transform().SetPosition(t->moveTo_);
}

void SimpleTween::DOMove(Transform& transform, Vector3 from, Vector3 to, float time, float delay) {
    GameObject& object = transform.gameObject();
    if (!object.activeInHierarchy()) {
        object.transform().SetPosition(to);
        return;
    }
    CompleteMove(object);
    SimpleTween& t = On(object);
    // Flag and target are set before the routine starts, so CompleteMove works during the delay as
    // well.
    t.moving_ = true;
    t.moveTo_ = to;
    t.move_ = t.StartRoutine(t.processMove(from, to, time, delay));
}

Routine SimpleTween::processMove(Vector3 from, Vector3 to, float time, float delay) {
    if (delay > 0.0f) {
        co_await WaitSeconds(delay);
    } else {
        co_await NextFrame();
    }
    Transform& tr = transform();
    // Applied after the wait: during the delay the object stays where it was.
    tr.SetPosition(from);
    float elapsed = 0.0f;
    while (elapsed < time) {
        elapsed += Time::deltaTime();
        // With a time of 0.5 and frames of 0.125 seconds, k runs 0.25, 0.5, 0.75, 1. The cap keeps
        // a long frame from overshooting.
        const float k = time > 0.0f ? std::min(1.0f, elapsed / time) : 1.0f;
        tr.SetPosition(Vector3{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
                               from.z + (to.z - from.z) * k});
        co_await NextFrame();
    }
    // Also places the object when time is 0 and the loop does not run.
    tr.SetPosition(to);
    moving_ = false;
    move_ = {};
}

void SimpleTween::DOPunchScale(Transform& target, Vector3 startScale, float amplitude, float time) {
    GameObject& object = target.gameObject();
    if (!object.activeInHierarchy()) return;
    SimpleTween& t = On(object);
    t.StartRoutine(t.processPunch(object.handle(), startScale, amplitude, time));
}

Routine SimpleTween::processPunch(Handle<GameObject> target, Vector3 startScale, float amplitude,
                                  float time) {
    // A scale of 1 with amplitude 0.2 goes down to 0.8 and back. The rest scale comes from the
    // caller, since reading it off the object during another pulse would take a shrunken size for
    // the normal one.
    const Vector3 mid{startScale.x * (1.0f - amplitude), startScale.y * (1.0f - amplitude),
                      startScale.z * (1.0f - amplitude)};
    const float half = time / 2.0f;
    auto blend = [](Vector3 a, Vector3 b, float k) {
        return Vector3{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k};
    };
    for (int leg = 0; leg < 2; ++leg) {
        const Vector3 a = leg == 0 ? startScale : mid;
        const Vector3 b = leg == 0 ? mid : startScale;
        float elapsed = 0.0f;
        while (elapsed < half) {
            elapsed += Time::deltaTime();
            // Looked up again after each wait, as the target may be gone by then.
            GameObject* g = target.Get();
            if (!g) co_return;
            g->transform().localScale =
                blend(a, b, half > 0.0f ? std::min(1.0f, elapsed / half) : 1.0f);
            co_await NextFrame();
        }
    }
    if (GameObject* g = target.Get()) g->transform().localScale = startScale;
}

/*
 * Builds tweens and sequences and hands them to the current TweenManager, which advances them.
 * Every transform factory goes through TransformTween, which wraps a getter and a setter for
 * Tween::To, and Register adds the new core to the manager before returning a handle that shares
 * it. Children and callbacks of a sequence reach SequenceCore::Add through Place, while an
 * interval only moves the sequence's length. A waiting routine polls the same shared core through
 * a predicate.
 */
#include "platform/tween/tween.h"

#include "platform/core/debug.h"
#include "platform/core/routine_scheduler.h"
#include "platform/tween/tween_manager.h"

// ---------------------------------------------------------------- waiting

void TweenWait::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->BeginWait(p, WaitKind::Until);
    // The awaiter holds the core and lives in the routine's frame while it
    // waits, which is the only time the condition is asked: a plain pointer
    // keeps the condition in place (no allocation per wait).
    p.predicate = [core = core_.get()] { return core->Ended(); };
}

// ---------------------------------------------------------------- TweenRef

void TweenRef::Kill(bool complete) const {
    // A second Kill returns here, so the completion callback cannot fire twice.
    if (!core_ || core_->finished) return;
    if (core_->nested) {
        Debug::LogWarning("A tween inside a sequence ends with its sequence");
        return;
    }
    FinishTween(*core_, complete);
}

// An empty handle also answers true, without logging: the option setters dereference core_ only
// after a false answer.
bool TweenRef::TimingLocked() const {
    if (!core_) return true;
    if (core_->played || core_->nested || core_->finished) {
        Debug::LogWarning("A tween's timing is fixed once it plays or joins a sequence");
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- Tween

Tween& Tween::SetEase(Ease ease) {
    // Not locked by timing: the ease is read again at each update, so a change in mid-run takes
    // effect at once and can make the value jump.
    if (core_) value()->ease = ease;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Ignored after the start, because the end value was already worked out from this flag when
    // the start value was captured.
    if (core_ && !core_->started) value()->relative = relative;
    return *this;
}

Tween Tween::Register(std::shared_ptr<ValueTweenBase> core) {
    TweenManager::Current().Add(core);
    return Tween(std::move(core));
}

namespace {
// A tween of one value of a transform, alive as long as its object.
template <class T, class Get, class Set>
Tween TransformTween(Transform& transform, T to, float duration, Get get, Set set) {
    // The closures keep a handle, not the reference, because they can outlive the object. Once it
    // is gone the getter yields T{} and the setter does nothing.
    const Handle<GameObject> h(&transform.gameObject());
    return Tween::To<T>(
               [h, get]() -> T {
                   GameObject* o = h.Get();
                   return o ? get(o->transform()) : T{};
               },
               [h, set](T v) {
                   if (GameObject* o = h.Get()) set(o->transform(), v);
               },
               to, duration)
        .SetTarget(transform.gameObject());
}
}  // namespace

Tween Tween::Move(Transform& transform, Vector3 to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tween Tween::MoveX(Transform& transform, float to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.position().x; },
        [](Transform& t, float v) {
            // y and z are read afresh on each update and written back unchanged, so a MoveY on the
            // same transform can run at the same time.
            Vector3 p = t.position();
            p.x = v;
            t.SetPosition(p);
        });
}

Tween Tween::MoveY(Transform& transform, float to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.position().y; },
        [](Transform& t, float v) {
            Vector3 p = t.position();
            p.y = v;
            t.SetPosition(p);
        });
}

Tween Tween::LocalMove(Transform& transform, Vector3 to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.localPosition; },
        [](Transform& t, Vector3 v) { t.localPosition = v; });
}

Tween Tween::LocalMoveX(Transform& transform, float to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.localPosition.x; },
        [](Transform& t, float v) { t.localPosition.x = v; });
}

Tween Tween::LocalMoveY(Transform& transform, float to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.localPosition.y; },
        [](Transform& t, float v) { t.localPosition.y = v; });
}

Tween Tween::Scale(Transform& transform, Vector3 to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.localScale; },
        [](Transform& t, Vector3 v) { t.localScale = v; });
}

Tween Tween::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vector3{to, to, to}, duration);
}

// Interpolates the plain number, not the shortest arc: from 350 to 10 it sweeps back through 340
// degrees.
Tween Tween::Rotate(Transform& transform, float to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.rotation(); },
        [](Transform& t, float v) { t.SetRotation(v); });
}

Tween Tween::LocalRotate(Transform& transform, float to, float duration) {
    return TransformTween(
        transform, to, duration, [](Transform& t) { return t.localRotation; },
        [](Transform& t, float v) { t.localRotation = v; });
}

int Tween::KillTarget(const Object& target, bool complete) {
    return TweenManager::Current().KillTarget(target, complete);
}

int Tween::KillId(std::string_view id, bool complete) {
    return TweenManager::Current().KillId(id, complete);
}

int Tween::KillAll(bool complete) {
    return TweenManager::Current().KillAll(complete);
}

bool Tween::IsTweening(const Object& target) {
    return TweenManager::Current().IsTweening(target);
}

// ---------------------------------------------------------------- Sequence

Sequence Sequence::Create() {
    // Registered while still empty, so it has to be filled before the manager first advances it;
    // from then on Locked() refuses changes.
    auto core = MakeTweenCore<SequenceCore>();
    TweenManager::Current().Add(core);
    return Sequence(std::move(core));
}

// core_ is passed along so that the child can keep a weak link to its parent. A refused child
// leaves the sequence as it was and the call chain goes on.
Sequence& Sequence::Place(int64_t start, std::shared_ptr<TweenCore> child) {
    if (core_) sequence()->Add(start, child, core_);
    return *this;
}

Sequence& Sequence::Append(const TweenRef& tween) {
    if (!core_) return *this;
    // The length is the latest end of any child, not the end of the last one added. After a 0.2 s
    // tween joined by a 0.5 s one, the next Append starts at 0.5 s.
    return Place(sequence()->length, tween.core_);
}

Sequence& Sequence::Join(const TweenRef& tween) {
    if (!core_) return *this;
    return Place(sequence()->lastStart, tween.core_);
}

Sequence& Sequence::Insert(float atSeconds, const TweenRef& tween) {
    // A negative time becomes 0. The insert also moves lastStart, so a following Join starts at
    // this time, while Append still goes to the end.
    return Place(TweenMicros(atSeconds), tween.core_);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!core_) return *this;
    SequenceCore& s = *sequence();
    // An interval adds no entry and so bypasses the checks in SequenceCore::Add; the lock has to
    // be tested here.
    if (s.Locked()) {
        Debug::LogWarning("A sequence cannot change once it plays or sits in another sequence");
        return *this;
    }
    // Takes the old length, so a Join after the interval starts together with it. With a length of
    // 200000, an interval of 0.1 s gives lastStart 200000 and length 300000.
    s.lastStart = s.length;
    s.length += TweenMicros(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (!core_) return *this;
    return InsertCallbackAt(sequence()->length, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    return InsertCallbackAt(TweenMicros(atSeconds), std::move(fn));
}

// A callback is a child of zero length whose onComplete is the function. Its span is 0, so
// SequenceCore::Show finds it ended as soon as the time reaches its start, and what is appended
// next starts at that same instant.
Sequence& Sequence::InsertCallbackAt(int64_t start, std::function<void()> fn) {
    auto callback = MakeTweenCore<CallbackCore>();
    callback->onComplete = std::move(fn);
    return Place(start, std::move(callback));
}

float Sequence::Duration() const {
    if (!core_) return 0.0f;
    // Leaves out the sequence's own delay and loops. Dividing as double keeps long microsecond
    // counts exact until the final rounding to float.
    return static_cast<float>(static_cast<double>(sequence()->length) / 1e6);
}

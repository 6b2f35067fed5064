#pragma once
// Tweens: a value of a target moves from where it is when the tween starts
// to an end value over a duration, on the engine's time.
//
//   Tween::LocalMoveX(piece.transform(), -dest, 0.2f).OnComplete([this] { Next(); });
//   Tween::Scale(popup.transform(), 1.0f, 0.1f).SetEase(Ease::OutBack);
//   Sequence::Create()
//       .Append(Tween::Scale(t, 1.3f, 0.1f))
//       .Append(Tween::Scale(t, 1.0f, 0.1f))
//       .SetId("pulse");
//   bool finished = co_await tween.WaitForCompletion();  // inside a routine
//
// - The start value is read when the tween starts: at its first update after
//   its delay, or when its sequence reaches it. What moves the target in the
//   meantime is taken into account.
// - A tween advances in the frame's Tweens phase, from the frame after it was
//   made, by scaled time (unscaled with SetUpdate(true)). Durations are whole
//   microseconds: 0.2 s at 60 fps ends in the 12th frame on its end value.
// - Ease: kDefaultEase (OutQuad) unless SetEase says otherwise.
// - A tween whose target is destroyed (or whose pooled target was reused)
//   dies without calling back; a routine waiting for it is released (false).
// - Kill(false) stops where it is; Kill(true) jumps to the end and calls back.
//   An endless tween completes at the end of its current pass.
// - Timing (delay, loops, time kind) is fixed once the tween plays or joins a
//   sequence; a sequence's children follow the sequence's time.
// - Inside a sequence, callbacks and children's completions fire on forward
//   passes only (a yoyo sequence does not call them on its way back).
//
// Handles are cheap to copy and safe to keep: on a finished tween every call
// does nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/tween_memory.h"

// co_await tween.WaitForCompletion(): resumes in the routine phase after the
// tween ends; true when it completed, false when it was killed or lost its
// target.
class TweenWait {
  public:
    explicit TweenWait(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    bool await_ready() const noexcept { return !core_ || core_->Ended(); }
    void await_suspend(Routine::Handle h);
    bool await_resume() const noexcept { return core_ && core_->completed; }

  private:
    std::shared_ptr<TweenCore> core_;
};

class TweenRef {
  public:
    TweenRef() = default;

    explicit operator bool() const { return core_ != nullptr; }
    // Still running (for a tween in a sequence: its sequence runs and it has
    // not reached its end).
    bool IsActive() const { return core_ && !core_->Ended(); }
    bool IsComplete() const { return core_ && core_->completed; }
    void Kill(bool complete = false) const;
    TweenWait WaitForCompletion() const { return TweenWait(core_); }

  protected:
    explicit TweenRef(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    // Logs and answers true when timing can no longer change.
    bool TimingLocked() const;

    std::shared_ptr<TweenCore> core_;
    friend class Sequence;
};

template <class Self>
class TweenOptions : public TweenRef {
  public:
    Self& SetDelay(float seconds) {
        if (!TimingLocked()) core_->delay = TweenMicros(seconds);
        return self();
    }
    // loops: passes in all (-1 endless, 0 counts as 1).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (!TimingLocked()) {
            core_->loops = loops < 0 ? -1 : loops;
            core_->loopType = type;
        }
        return self();
    }
    // true: unscaled time, so it runs while the time scale is 0.
    Self& SetUpdate(bool unscaledTime) {
        if (!TimingLocked()) core_->unscaled = unscaledTime;
        return self();
    }
    Self& SetId(std::string id) {
        if (core_) core_->id = std::move(id);
        return self();
    }
    // Ties the tween's life to an object (for tweens made from a getter and
    // a setter) and makes KillTarget find it.
    Self& SetTarget(const Object& target) {
        if (core_) core_->target = target.handleId();
        return self();
    }
    Self& OnComplete(std::function<void()> fn) {
        if (core_ && !core_->finished) core_->onComplete = std::move(fn);
        return self();
    }

  protected:
    TweenOptions() = default;
    explicit TweenOptions(std::shared_ptr<TweenCore> core) : TweenRef(std::move(core)) {}
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);

    // World position.
    static Tween Move(Transform& transform, Vector3 to, float duration);
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    // Local position.
    static Tween LocalMove(Transform& transform, Vector3 to, float duration);
    static Tween LocalMoveX(Transform& transform, float to, float duration);
    static Tween LocalMoveY(Transform& transform, float to, float duration);
    // Local scale; a float scales every axis.
    static Tween Scale(Transform& transform, Vector3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    // Rotation about z in degrees, world or local; no wrapping, so 0 -> 360
    // turns once.
    static Tween Rotate(Transform& transform, float to, float duration);
    static Tween LocalRotate(Transform& transform, float to, float duration);

    // Any float, Vector2, Vector3 or Color through a getter and a setter. T
    // comes from `to`. Without SetTarget it lives until it ends or is killed.
    template <Tweenable T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
        auto core = MakeTweenCore<ValueTween<T>>();
        core->getter = std::move(getter);
        core->setter = std::move(setter);
        core->endValue = to;
        core->duration = TweenMicros(duration);
        return Register(std::move(core));
    }

    // Ending tweens of the current engine; each returns how many it ended.
    static int KillTarget(const Object& target, bool complete = false);
    static int KillId(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);

  private:
    explicit Tween(std::shared_ptr<TweenCore> core) : TweenOptions(std::move(core)) {}
    static Tween Register(std::shared_ptr<ValueTweenBase> core);
    ValueTweenBase* value() const { return static_cast<ValueTweenBase*>(core_.get()); }
};

// A timeline of tweens and callbacks played as one tween. Children must be
// fresh (made this frame, not yet played) and are then driven only by the
// sequence. It cannot change once it plays.
class Sequence : public TweenOptions<Sequence> {
  public:
    Sequence() = default;
    static Sequence Create();

    // At the current end.
    Sequence& Append(const TweenRef& tween);
    // At the start of what was added last, playing alongside it.
    Sequence& Join(const TweenRef& tween);
    Sequence& Insert(float atSeconds, const TweenRef& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    // One pass, in seconds.
    float Duration() const;

  private:
    explicit Sequence(std::shared_ptr<TweenCore> core) : TweenOptions(std::move(core)) {}
    SequenceCore* sequence() const { return static_cast<SequenceCore*>(core_.get()); }
    Sequence& Place(int64_t start, std::shared_ptr<TweenCore> child);
    Sequence& InsertCallbackAt(int64_t start, std::function<void()> fn);
};

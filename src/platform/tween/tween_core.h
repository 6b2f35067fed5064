#pragma once
// The insides of tweens and sequences, shared by the handles (tween.h) and
// the manager (tween_manager.h). Game code uses tween.h.
//
// Time is kept in whole microseconds, like the engine's, so a tween of d
// seconds ends in the first frame whose accumulated time reaches d: 0.2 s at
// 60 frames a second ends in the 12th frame, on its exact end value.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_memory.h"

enum class LoopType {
    Restart,  // every pass runs from the start value to the end value
    Yoyo,     // passes alternate forwards and backwards
};

// Seconds to microseconds; negative and NaN durations are zero.
int64_t TweenMicros(float seconds);
// A tween without a target (null id) never loses it.
bool TweenTargetAlive(HandleId target);

class TweenCore {
  public:
    virtual ~TweenCore() = default;

    // Settings.
    std::string id;     // group tag for KillId
    HandleId target{};  // when it dies, the tween dies without calling back
    int64_t delay = 0;
    int loops = 1;  // passes; -1 endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;

    // State.
    uint64_t createdFrame = 0;
    int64_t elapsed = 0;     // top level only; delay included
    bool played = false;     // the manager has advanced it at least once
    bool started = false;    // start values captured
    bool finished = false;   // completed or killed; the manager lets it go
    bool completed = false;  // reached its end (or was killed completing)
    bool nested = false;     // a sequence holds it
    std::weak_ptr<TweenCore> parent;

    // Length of one pass.
    virtual int64_t CycleMicros() const = 0;
    // Endless passes only at the top level; inside a sequence they count as one.
    int Passes() const;
    bool Endless() const { return Passes() < 0; }
    // Delay and every pass; INT64_MAX when endless.
    int64_t SpanMicros() const;
    // Where the current pass of an endless tween ends.
    int64_t EndOfCurrentPass() const;

    virtual bool Alive() const { return TweenTargetAlive(target); }
    virtual bool Involves(HandleId object) const { return object && target == object; }
    // This tween or a sequence holding it has finished (or is gone).
    bool Halted() const;
    // What a routine waiting for it waits for.
    bool Ended() const { return Halted() || (nested && completed); }

    // Shows the tween at local time L (delay included), 0 <= L <= span.
    // Start values are captured here, the first time L passes the delay.
    virtual void Goto(int64_t L) = 0;
    // Back to before its start, showing its start values where captured.
    virtual void Rewind() = 0;

  protected:
    struct Cursor {
        int64_t pass;
        int64_t pos;  // 0 ... CycleMicros(), in the pass's own direction
    };
    // Which pass and how far into it, for time c past the delay. The instant
    // a pass ends belongs to that pass, so its end value shows.
    Cursor Locate(int64_t c) const;
    bool Forward(int64_t pass) const { return loopType == LoopType::Restart || pass % 2 == 0; }
};

// Ends a top-level tween: with complete, it jumps to its end (start values
// captured first if need be) and calls back; otherwise it just stops.
void FinishTween(TweenCore& tween, bool complete);

// ---------------------------------------------------------------- values

inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) {
    return Vector2::Lerp(a, b, t);
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) {
    return Vector3::Lerp(a, b, t);
}
inline Color TweenLerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

inline float TweenAdd(float a, float b) {
    return a + b;
}
inline Vector2 TweenAdd(Vector2 a, Vector2 b) {
    return a + b;
}
inline Vector3 TweenAdd(Vector3 a, Vector3 b) {
    return a + b;
}
inline Color TweenAdd(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T>
concept Tweenable = requires(T a, T b, float t) {
    { TweenLerp(a, b, t) } -> std::same_as<T>;
    { TweenAdd(a, b) } -> std::same_as<T>;
};

class ValueTweenBase : public TweenCore {
  public:
    int64_t duration = 0;
    Ease ease = kDefaultEase;
    bool relative = false;  // the end value is an offset from the start value

    int64_t CycleMicros() const override { return duration; }

  protected:
    // How far along from the start value towards the end value, 0 ...
    // duration, for local time L at or past the delay (backward passes of a
    // yoyo count down).
    int64_t Along(int64_t L) const;
};

template <Tweenable T>
class ValueTween final : public ValueTweenBase {
  public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endValue{};
    T from{};
    T to{};

    void Goto(int64_t L) override {
        if (L < delay) {
            if (started) setter(from);
            return;
        }
        if (!started) {
            started = true;
            from = getter();
            to = relative ? TweenAdd(from, endValue) : endValue;
        }
        // The ends are set exactly: from + (to - from) * 1 need not be `to`.
        const int64_t along = Along(L);
        if (along >= duration) {
            setter(to);
        } else if (along <= 0) {
            setter(from);
        } else {
            const auto t =
                static_cast<float>(static_cast<double>(along) / static_cast<double>(duration));
            setter(TweenLerp(from, to, EaseValue(ease, t)));
        }
    }

    void Rewind() override {
        if (started) setter(from);
    }
};

// A callback at a point of a sequence: an instant with nothing to show.
class CallbackCore final : public TweenCore {
  public:
    int64_t CycleMicros() const override { return 0; }
    void Goto(int64_t) override { started = true; }
    void Rewind() override {}
};

class SequenceCore final : public TweenCore {
  public:
    struct Entry {
        int64_t start = 0;
        std::shared_ptr<TweenCore> core;
        int64_t shown = -1;  // local time last shown; -1: before its start
        bool ended = false;  // reached its end in the current pass
    };

    std::vector<Entry, TweenAllocator<Entry>> entries;  // by start time, then in the order added
    int64_t length = 0;                                 // one pass
    int64_t lastStart = 0;                              // where Join places the next child

    int64_t CycleMicros() const override { return length; }
    bool Alive() const override;
    bool Involves(HandleId object) const override;
    // Refuses (false) once playing or when the child cannot be taken.
    bool Add(int64_t start, const std::shared_ptr<TweenCore>& child,
             const std::shared_ptr<TweenCore>& self);
    bool Locked() const { return played || started || nested || finished; }

    void Goto(int64_t L) override;
    void Rewind() override;

  private:
    // Drives the children to time p of the current pass.
    void Show(int64_t p);
    void RewindChildren();

    int64_t cursorPass_ = -1;  // -1: nothing shown yet
    int64_t cursorPos_ = 0;    // time within the pass last shown
};

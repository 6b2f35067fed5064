/*
 * Maps elapsed microseconds to what a tween or a sequence shows. Locate splits the time into a
 * pass and a position, Goto shows that moment, and FinishTween jumps to the end if asked and then
 * calls back. A sequence holds its children by shared pointer and drives them through the same
 * Goto and Rewind, each in its own local time. Callbacks may end the sequence while it is being
 * shown, so Halted is asked after each step that can run one.
 */
#include "platform/tween/tween_core.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/object.h"

int64_t TweenMicros(float seconds) {
    // Negated so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0.0f)) return 0;
    // Rounds because floats fall on either side: 0.7f is about 699999.99 microseconds and would
    // truncate to 699999.
    return static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6));
}

bool TweenTargetAlive(HandleId target) {
    if (!target) return true;
    // Destroyed objects linger until the end of the frame; they count as gone.
    return IsLive(target);
}

// ---------------------------------------------------------------- TweenCore

int TweenCore::Passes() const {
    // A nested endless tween must have a finite span, since SequenceCore::Add adds the span to a
    // start time and INT64_MAX would overflow.
    if (loops < 0) return nested ? 1 : -1;
    return loops < 1 ? 1 : loops;
}

int64_t TweenCore::SpanMicros() const {
    const int passes = Passes();
    if (passes < 0) return INT64_MAX;
    return delay + CycleMicros() * passes;
}

int64_t TweenCore::EndOfCurrentPass() const {
    const int64_t d = CycleMicros();
    if (d <= 0) return delay;
    const int64_t c = std::max<int64_t>(0, elapsed - delay);
    // With delay 100000, d 200000 and elapsed 450000, c is 350000, in pass 1, which ends at 100000
    // + 2 * 200000 = 500000.
    return delay + (Locate(c).pass + 1) * d;
}

TweenCore::Cursor TweenCore::Locate(int64_t c) const {
    const int64_t d = CycleMicros();
    const int passes = Passes();
    // Guards the division below; a tween without length sits in its last pass.
    if (d <= 0) return {passes < 0 ? 0 : passes - 1, 0};
    if (c <= 0) return {0, 0};
    int64_t pass = c / d;
    int64_t pos = c % d;
    // With d 200000, c = 200000 gives pass 0 at 200000, not pass 1 at 0.
    if (pos == 0) {
        --pass;
        pos = d;
    }
    if (passes >= 0 && pass >= passes) {
        pass = passes - 1;
        pos = d;
    }
    return {pass, pos};
}

bool TweenCore::Halted() const {
    if (finished) return true;
    if (!nested) return false;
    std::shared_ptr<TweenCore> up = parent.lock();
    // The link up is weak, as a strong one would form a cycle with the parent's entries. An
    // expired parent means that nothing drives this tween any more.
    if (!up) return true;
    while (up) {
        if (up->finished) return true;
        if (!up->nested) return false;
        up = up->parent.lock();
    }
    return true;
}

void FinishTween(TweenCore& tween, bool complete) {
    if (tween.finished) return;
    if (complete) {
        // Runs while the tween is still unfinished; otherwise Halted would stop a sequence before
        // its remaining children were shown.
        tween.Goto(tween.Endless() ? tween.EndOfCurrentPass() : tween.SpanMicros());
        if (tween.finished) return;  // a callback on the way ended it
    }
    // Set before the callback, so a Kill from inside it does nothing.
    tween.finished = true;
    tween.completed = complete;
    // Released either way, so what the callback holds goes with the tween.
    std::function<void()> fn = std::move(tween.onComplete);
    tween.onComplete = nullptr;
    if (complete && fn) fn();
}

// ---------------------------------------------------------------- values

int64_t ValueTweenBase::Along(int64_t L) const {
    const Cursor at = Locate(L - delay);
    // Equals the full duration, so Goto sets the end value without dividing by zero.
    if (duration <= 0) return duration;
    // In a yoyo of 200000, time 250000 is 50000 into backward pass 1, which gives 150000.
    return Forward(at.pass) ? at.pos : duration - at.pos;
}

// ---------------------------------------------------------------- SequenceCore

bool SequenceCore::Alive() const {
    if (!TweenCore::Alive()) return false;
    for (const Entry& e : entries) {
        // One child that lost its target is enough to make the whole sequence count as dead.
        if (!e.core->Alive()) return false;
    }
    return true;
}

bool SequenceCore::Involves(HandleId object) const {
    if (TweenCore::Involves(object)) return true;
    for (const Entry& e : entries) {
        if (e.core->Involves(object)) return true;
    }
    return false;
}

bool SequenceCore::Add(int64_t start, const std::shared_ptr<TweenCore>& child,
                       const std::shared_ptr<TweenCore>& self) {
    if (!child) return false;
    if (Locked()) {
        Debug::LogWarning("A sequence cannot change once it plays or sits in another sequence");
        return false;
    }
    if (child->nested || child->played || child->finished) {
        Debug::LogWarning("Only a fresh tween can join a sequence");
        return false;
    }
    // Looks for the child among this sequence and its holders; a sequence holding itself would
    // never be freed and would recurse in Goto.
    for (std::shared_ptr<TweenCore> up = self; up; up = up->parent.lock()) {
        if (up == child) {
            Debug::LogWarning("A sequence cannot hold itself");
            return false;
        }
        if (!up->nested) break;
    }
    if (child->loops < 0) Debug::LogWarning("An endless tween plays once inside a sequence");
    // Has to precede SpanMicros, which counts an endless child as one pass only when it is nested.
    child->nested = true;
    child->parent = self;
    const int64_t span = child->SpanMicros();
    Entry e;
    e.start = start;
    e.core = child;
    // upper_bound places the child after those with an equal start, which keeps the order of
    // adding.
    auto at = std::upper_bound(entries.begin(), entries.end(), start,
                               [](int64_t s, const Entry& x) { return s < x.start; });
    entries.insert(at, std::move(e));
    length = std::max(length, start + span);
    lastStart = start;
    return true;
}

void SequenceCore::Goto(int64_t L) {
    if (L < delay) {
        if (started) Rewind();
        return;
    }
    // Set before any child is shown: Locked() then refuses an Add from a callback, which could
    // reallocate entries while Show holds a reference into them.
    started = true;
    const Cursor at = Locate(L - delay);
    if (cursorPass_ < 0) {
        cursorPass_ = 0;
        cursorPos_ = 0;
    }
    if (at.pass < cursorPass_) {
        // Sent back across passes (a yoyo holding this one): replay from the start.
        RewindChildren();
        cursorPass_ = 0;
    }
    // Plays each skipped pass to its end, so a long frame loses no callbacks. With length 200000,
    // a jump to 450000 under Restart shows 200000 twice, then 50000.
    while (cursorPass_ < at.pass) {
        Show(Forward(cursorPass_) ? length : 0);
        if (Halted()) return;
        ++cursorPass_;
        if (loopType == LoopType::Restart) RewindChildren();
    }
    Show(Forward(at.pass) ? at.pos : length - at.pos);
}

void SequenceCore::Rewind() {
    RewindChildren();
    cursorPass_ = -1;
}

// Rewound children stay started and keep their captured start values, so every pass begins from
// the same state.
void SequenceCore::RewindChildren() {
    // Latest first, so what an earlier child set shows last.
    for (size_t i = entries.size(); i-- > 0;) {
        Entry& e = entries[i];
        if (e.shown < 0) continue;
        e.core->Rewind();
        e.shown = -1;
        e.ended = false;
    }
    cursorPos_ = 0;
}

void SequenceCore::Show(int64_t p) {
    const bool forward = p >= cursorPos_;
    cursorPos_ = p;
    const size_t n = entries.size();
    for (size_t k = 0; k < n; ++k) {
        // Going back, later children are handled first, so the earliest one has the last word on a
        // shared value.
        Entry& e = entries[forward ? k : n - 1 - k];
        if (p < e.start) {
            if (e.shown >= 0) {
                e.core->Rewind();
                e.shown = -1;
                e.ended = false;
            }
            continue;
        }
        const int64_t span = e.core->SpanMicros();
        // For a child at 100000 with span 200000, p = 350000 gives 200000, its end; later times in
        // the pass give the same and are skipped below.
        const int64_t local = std::min(p - e.start, span);
        if (local == e.shown && (local < span || e.ended)) continue;
        e.shown = local;
        e.core->Goto(local);
        if (Halted()) return;
        if (local < span) {
            e.ended = false;
            continue;
        }
        if (e.ended) continue;
        // Marked before the call back, so a callback that completes this
        // sequence does not reach this child a second time.
        e.ended = true;
        e.core->completed = true;
        // Copied, not moved, because a later pass calls it again.
        std::function<void()> fn = e.core->onComplete;
        if (fn) {
            fn();
            if (Halted()) return;
        }
    }
}

/*
 * Builds sequences of tweens, intervals and callbacks, steps a Harness by whole frames and checks
 * where the animated values stand. A frame counts as 1/60 s, so 0.1 s is 6 frames, and the
 * expected frames follow from summing the durations. A sequence is put together first and begins
 * with the next step, after which its contents can no longer change. Each child reads its start
 * value when the timeline reaches it, which is why some tests move the object halfway through.
 * Kills, loops, nesting and destroyed targets are checked through the handles, the callbacks and a
 * waiting routine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"

namespace {
// Adds nothing to Behaviour; it exists so that a routine can be started on a game object.
struct Host : Behaviour {};

// With linear easing, half the time means half the distance, so the expected mid-way values are
// simple fractions.
Tween Linear(Tween t) {
    return t.SetEase(Ease::Linear);
}
}  // namespace

TEST(SequenceTest, AppendJoinIntervalAndCallbackOnOneTimeline) {
    Harness h;
    Transform& t = h.scene().CreateGameObject("T").transform();
    // Frame counts start at 1 once the harness steps, so 0 means "not called yet".
    uint64_t calledIn = 0, doneIn = 0;
    Sequence seq = Sequence::Create()
                       .Append(Linear(Tween::LocalMoveX(t, 1.0f, 0.1f)))  // 0 .. 0.1
                       .Join(Linear(Tween::LocalMoveY(t, 2.0f, 0.1f)))    // 0 .. 0.1
                       .AppendInterval(0.05f)                             // 0.1 .. 0.15
                       .AppendCallback([&] { calledIn = Time::frameCount(); })
                       .Append(Linear(Tween::LocalMoveX(t, 3.0f, 0.1f)))  // 0.15 .. 0.25
                       .OnComplete([&] { doneIn = Time::frameCount(); });
    // The joined move shares its span with the first one and adds nothing: 0.1 + 0.05 + 0.1.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.25f);
    h.Step(3);
    // Frame 3 of 6: both moves are half done, x on its way to 1 and y on its way to 2.
    EXPECT_FLOAT_EQ(t.localPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(t.localPosition.y, 1.0f);
    h.Step(3);
    EXPECT_EQ(t.localPosition.x, 1.0f);
    EXPECT_EQ(t.localPosition.y, 2.0f);
    t.localPosition.x = 1.5f;  // during the interval: the last move starts from here
    h.Step(2);
    // This is frame 8. The interval ends at 0.15 s, which is frame 9, so the callback is one frame
    // away.
    EXPECT_EQ(calledIn, 0u);
    EXPECT_EQ(t.localPosition.x, 1.5f);
    h.Step();
    EXPECT_EQ(calledIn, 9u);
    h.Step(3);
    // Frame 12 is 3 of 6 frames into the last move, halfway from the captured 1.5 to 3.
    EXPECT_FLOAT_EQ(t.localPosition.x, 2.25f);
    h.Step(2);
    // Frame 14, one short of the 15 frames that 0.25 s takes.
    EXPECT_EQ(doneIn, 0u);
    EXPECT_TRUE(seq.IsActive());
    h.Step();
    EXPECT_EQ(doneIn, 15u);
    EXPECT_EQ(t.localPosition.x, 3.0f);
    EXPECT_EQ(t.localPosition.y, 2.0f);
    // Still 9, so the callback did not fire again when the sequence ended.
    EXPECT_EQ(calledIn, 9u);
}

TEST(SequenceTest, InsertPlacesAtATimeAndCanLengthenTheSequence) {
    Harness h;
    Transform& t = h.scene().CreateGameObject("T").transform();
    int callbacks = 0;
    Sequence seq = Sequence::Create()
                       .Append(Linear(Tween::LocalMoveX(t, 1.0f, 0.2f)))
                       .Insert(0.05f, Linear(Tween::Scale(t, 3.0f, 0.1f)))
                       .InsertCallback(0.3f, [&] { ++callbacks; });
    // The callback at 0.3 s lies past the end of the appended move at 0.2 s and so sets the
    // length.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.3f);
    h.Step(3);
    EXPECT_EQ(t.localScale.x, 1.0f);  // reached, captured, not yet moved
    h.Step(3);
    // Frame 6 is 0.1 s, the middle of the scale's span from 0.05 to 0.15 s, so 1 to 3 stands at 2.
    EXPECT_FLOAT_EQ(t.localScale.x, 2.0f);
    h.Step(3);
    EXPECT_EQ(t.localScale.x, 3.0f);
    // Frame 9 is 0.15 s of the 0.2 s move. The inserted scale neither delayed nor cut it.
    EXPECT_FLOAT_EQ(t.localPosition.x, 0.75f);
    // Stops at frame 17. Nothing is left to animate, yet the sequence stays active for its
    // callback in frame 18.
    h.Step(8);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(seq.IsActive());
    h.Step();
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST(SequenceTest, TwoPulsesPlayingTogether) {
    // Scale up and back in 0.1 s each while the colour steps red, black,
    // red, black, red, black at 0.15 s a step; each step starts from the
    // end of the one before.
    Harness h;
    Transform& t = h.scene().CreateGameObject("Supply").transform();
    Color color = Color::white();
    // Both lambdas refer to the shared `color`, so a step reads whatever the step before it left
    // there instead of a copy taken while building.
    auto tint = [&](Color to) {
        return Tween::To([&] { return color; }, [&](Color c) { color = c; }, to, 0.15f);
    };
    Sequence scale =
        Sequence::Create().Append(Tween::Scale(t, 1.3f, 0.1f)).Append(Tween::Scale(t, 1.0f, 0.1f));
    Sequence colours = Sequence::Create();
    // Six steps of 0.15 s make 0.9 s, or 54 frames, with a colour change every 9 frames.
    for (int i = 0; i < 3; ++i) colours.Append(tint(Color::red())).Append(tint(Color::black()));
    EXPECT_FLOAT_EQ(colours.Duration(), 0.9f);
    struct Sample {
        int frame;
        float scale;
        Color color;
    };
    const Sample samples[] = {
        {6, 1.3f, Color::red().WithAlpha(1.0f)},
        {9, 0.0f, Color::red()},
        {12, 1.0f, Color::red()},  // colour moving towards black, checked below
        {18, 1.0f, Color::black()},
        {27, 1.0f, Color::red()},
        {36, 1.0f, Color::black()},
        {45, 1.0f, Color::red()},
        {54, 1.0f, Color::black()},
    };
    int frame = 0;
    for (const auto& s : samples) {
        // Samples hold absolute frames, so only the difference to the last one is stepped: 6, then
        // 3, then 3, then 6.
        h.Step(s.frame - frame);
        frame = s.frame;
        // The scale is exact at its turning point in frame 6 and from its end in frame 12 on. In
        // frame 9 it is on the way back, so the 0.0f in that row is not compared.
        if (s.frame == 6) {
            EXPECT_EQ(t.localScale.x, 1.3f);
        } else if (s.frame >= 12) {
            EXPECT_EQ(t.localScale.x, 1.0f) << s.frame;
        }
        if (s.frame == 6 || s.frame == 12) continue;  // mid-step colours
        EXPECT_EQ(color, s.color) << s.frame;
    }
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(colours.IsActive());
    // Inactive alone could also mean killed; IsComplete shows that the end was reached.
    EXPECT_TRUE(colours.IsComplete());
}

TEST(SequenceTest, LoopsRestartRewindsYoyoPlaysBack) {
    struct Sample {
        int frame;
        float x;
        float scale;
    };
    // One row per loop type. Samples give x and scale at absolute frames, where one pass takes 12
    // frames. In frame 15, a restarted pass has rewound the scale to 1 and x is at 0.5, while a
    // yoyo pass still has x at 1 and plays the scale back through 1.5.
    struct Case {
        const char* name;
        LoopType type;
        std::vector<Sample> samples;
        int callbacks;  // callbacks fire on forward passes only
        float endX;
        float endScale;
    };
    // One pass: a callback, x 0 -> 1 over 0.1 s, then scale 1 -> 2 over 0.1 s,
    // then another callback.
    const Case cases[] = {
        {"restart",
         LoopType::Restart,
         {{6, 1.0f, 1.0f}, {12, 1.0f, 2.0f}, {15, 0.5f, 1.0f}, {18, 1.0f, 1.0f}},
         2,
         1.0f,
         2.0f},
        {"yoyo",
         LoopType::Yoyo,
         {{12, 1.0f, 2.0f}, {15, 1.0f, 1.5f}, {18, 1.0f, 1.0f}, {21, 0.5f, 1.0f}},
         1,
         0.0f,
         1.0f},
    };
    for (const auto& c : cases) {
        Harness h;
        Transform& t = h.scene().CreateGameObject("T").transform();
        // `firsts` counts the callback at the very start of the timeline and `callbacks` the one
        // at its end, so both edges of a pass are covered.
        int callbacks = 0, firsts = 0, done = 0;
        Sequence::Create()
            .AppendCallback([&] { ++firsts; })
            .Append(Linear(Tween::LocalMoveX(t, 1.0f, 0.1f)))
            .Append(Linear(Tween::Scale(t, 2.0f, 0.1f)))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++done; });
        int frame = 0;
        for (const auto& s : c.samples) {
            h.Step(s.frame - frame);
            frame = s.frame;
            EXPECT_FLOAT_EQ(t.localPosition.x, s.x) << c.name << " frame " << s.frame;
            EXPECT_FLOAT_EQ(t.localScale.x, s.scale) << c.name << " frame " << s.frame;
        }
        // Two passes take 24 frames, so frame 23 must not have completed yet.
        h.Step(23 - frame);
        EXPECT_EQ(done, 0) << c.name;
        h.Step();
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_EQ(callbacks, c.callbacks) << c.name;
        // Both callbacks share one expected count: two for restart, and one for yoyo, whose second
        // pass runs backward.
        EXPECT_EQ(firsts, c.callbacks) << c.name;
        EXPECT_EQ(t.localPosition.x, c.endX) << c.name;
        EXPECT_EQ(t.localScale.x, c.endScale) << c.name;
    }
}

TEST(SequenceTest, EndlessSequenceKeepsGoingUntilKilled) {
    Harness h;
    Transform& hand = h.scene().CreateGameObject("Hand").transform();
    hand.localPosition = {-300.0f, 500.0f, 0.0f};
    hand.localScale = {1.8f, 1.8f, 1.8f};
    int passes = 0;
    Sequence seq = Sequence::Create()
                       .Append(Tween::Scale(hand, 1.0f, 0.5f))
                       .Append(Tween::LocalMoveX(hand, 300.0f, 1.5f))
                       .Append(Tween::LocalMoveX(hand, -300.0f, 1.5f))
                       .Append(Tween::Scale(hand, 1.8f, 0.5f))
                       .AppendCallback([&] { ++passes; })
                       .SetLoops(-1);
    // One pass lasts 0.5 + 1.5 + 1.5 + 0.5 = 4 s, so this stops exactly at the end of the tenth.
    h.Advance(4.0 * 10);
    EXPECT_EQ(passes, 10);
    EXPECT_TRUE(seq.IsActive());
    // After ten passes the values are exactly those at the start, so no rounding error has built
    // up.
    EXPECT_EQ(hand.localScale.x, 1.8f);
    EXPECT_EQ(hand.localPosition.x, -300.0f);
    // One second into the next pass: the 0.5 s scale is over and the move to 300 is under way, so
    // a sequence still running would change x.
    h.Advance(1.0);
    const float x = hand.localPosition.x;
    seq.Kill();
    h.Step(60);
    EXPECT_EQ(hand.localPosition.x, x);
    EXPECT_EQ(passes, 10);
}

// Ends a sequence 3 frames in, while its first child runs. Without completing, the values freeze
// and nothing is called; with completing, the rest of the timeline is played out at once.
TEST(SequenceTest, KillingASequenceByTargetGroupOrHandle) {
    struct Case {
        const char* name;
        bool complete;
        std::function<void(Sequence&, GameObject&)> kill;
    };
    const Case cases[] = {
        {"by a child's target", false,
         [](Sequence&, GameObject& o) { EXPECT_EQ(Tween::KillTarget(o), 1); }},
        {"by group", false, [](Sequence&, GameObject&) { EXPECT_EQ(Tween::KillId("pulse"), 1); }},
        {"by handle, completing", true, [](Sequence& s, GameObject&) { s.Kill(true); }},
        {"by group, completing", true,
         [](Sequence&, GameObject&) { EXPECT_EQ(Tween::KillId("pulse", true), 1); }},
    };
    for (const auto& c : cases) {
        Harness h;
        GameObject& o = h.scene().CreateGameObject("O");
        int callbacks = 0, done = 0;
        Sequence seq = Sequence::Create()
                           .Append(Tween::Scale(o.transform(), 2.0f, 0.2f))
                           .AppendCallback([&] { ++callbacks; })
                           .Append(Tween::LocalMoveX(o.transform(), 4.0f, 0.2f))
                           .SetId("pulse")
                           .OnComplete([&] { ++done; });
        // True before the first step, so a sequence counts for its children's target as soon as it
        // is built.
        EXPECT_TRUE(Tween::IsTweening(o));
        h.Step(3);
        const float scale = o.transform().localScale.x;
        c.kill(seq, o);
        EXPECT_FALSE(Tween::IsTweening(o)) << c.name;
        // Completing also fires the callbacks still ahead on the timeline, not just OnComplete.
        EXPECT_EQ(callbacks, c.complete ? 1 : 0) << c.name;
        EXPECT_EQ(done, c.complete ? 1 : 0) << c.name;
        EXPECT_EQ(o.transform().localScale.x, c.complete ? 2.0f : scale) << c.name;
        // The move had not been reached, so it leaves x at 0 unless completing runs it to its end.
        EXPECT_EQ(o.transform().localPosition.x, c.complete ? 4.0f : 0.0f) << c.name;
        // More than the 24 frames of the whole sequence, so a leftover child or a second callback
        // would show up.
        h.Step(30);
        EXPECT_EQ(callbacks, c.complete ? 1 : 0) << c.name;
        EXPECT_EQ(done, c.complete ? 1 : 0) << c.name;
    }
}

TEST(SequenceTest, ADestroyedChildTargetEndsTheSequenceSilently) {
    Harness h;
    GameObject& a = h.scene().CreateGameObject("A");
    GameObject& b = h.scene().CreateGameObject("B");
    auto& host = h.scene().CreateGameObject("H").AddComponent<Host>();
    int callbacks = 0;
    Sequence seq = Sequence::Create()
                       .Append(Tween::LocalMoveX(a.transform(), 1.0f, 0.2f))
                       .AppendCallback([&] { ++callbacks; })
                       .Append(Tween::LocalMoveX(b.transform(), 1.0f, 0.2f))
                       .OnComplete([&] { ++callbacks; });
    // Starts as true, so the false expected below must have come from the wait.
    bool result = true;
    int resumed = 0;
    // The coroutine uses its captures through the closure object, so `wait` has to stay alive
    // until the routine has finished.
    auto wait = [&]() -> Routine {
        result = co_await seq.WaitForCompletion();
        ++resumed;
    };
    host.StartRoutine(wait());
    h.Step(3);
    h.scene().Destroy(&b);  // not reached yet: still ends it
    h.Step(60);
    // Shared by the middle callback and OnComplete, so 0 covers both.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(seq.IsActive());
    // The routine is released exactly once; a silent end does not leave it waiting.
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(result);
}

TEST(SequenceTest, CallbacksEndingTheirOwnSequence) {
    struct Case {
        const char* name;
        bool complete;
        int laterCallbacks;
        int done;
        float x;
    };
    // A plain kill in the first callback leaves x at 0 and runs nothing more. A completing kill
    // goes on through the move to 2, the later callback and OnComplete, once each.
    const Case cases[] = {{"kill", false, 0, 0, 0.0f}, {"complete", true, 1, 1, 2.0f}};
    for (const auto& c : cases) {
        Harness h;
        Transform& t = h.scene().CreateGameObject("T").transform();
        int first = 0, later = 0, done = 0;
        // Declared before it is assigned so that the callback can capture it by reference. The
        // callback first runs in a step, when the handle is already set.
        Sequence seq;
        seq = Sequence::Create()
                  .AppendCallback([&] {
                      ++first;
                      seq.Kill(c.complete);
                  })
                  .Append(Tween::LocalMoveX(t, 2.0f, 0.2f))
                  .AppendCallback([&] { ++later; })
                  .OnComplete([&] { ++done; });
        // Longer than the 12 frames of the move, so anything that survived the kill would have had
        // time to act.
        h.Step(20);
        EXPECT_EQ(first, 1) << c.name;
        EXPECT_EQ(later, c.laterCallbacks) << c.name;
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(t.localPosition.x, c.x) << c.name;
    }
}

TEST(SequenceTest, NestedSequenceWithDelayOnUnscaledTime) {
    Harness h;
    // Scaled time stands still here. The inner sequence does not ask for unscaled time itself and
    // moves because the outer one does.
    Time::SetTimeScale(0.0f);
    Transform& t = h.scene().CreateGameObject("T").transform();
    Sequence inner = Sequence::Create()
                         .Append(Linear(Tween::LocalMoveX(t, 1.0f, 0.1f)))
                         .Append(Linear(Tween::LocalMoveX(t, 0.0f, 0.1f)));
    uint64_t doneIn = 0;
    Sequence outer = Sequence::Create()
                         .Append(inner)
                         .Append(Linear(Tween::LocalMoveY(t, 1.0f, 0.1f)))
                         .SetDelay(0.1f)
                         .SetUpdate(true)
                         .OnComplete([&] { doneIn = Time::frameCount(); });
    // 0.2 s for the inner sequence plus 0.1 s for the move; the delay is not part of the length.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.3f);
    h.Step(12);  // 0.1 s delay, then 0.1 s in
    EXPECT_EQ(t.localPosition.x, 1.0f);
    EXPECT_TRUE(inner.IsActive());
    h.Step(6);
    EXPECT_EQ(t.localPosition.x, 0.0f);
    EXPECT_FALSE(inner.IsActive());  // reached its end inside the outer one
    EXPECT_TRUE(inner.IsComplete());
    h.Step(6);
    // 0.1 s of delay plus 0.3 s of content is 0.4 s, or 24 frames.
    EXPECT_EQ(doneIn, 24u);
    EXPECT_EQ(t.localPosition.y, 1.0f);
}

// Refused calls log a message and leave both the sequence and the tween as they were, so building
// can carry on after each one.
TEST(SequenceTest, RefusesWhatItCannotTake) {
    Harness h;
    Transform& t = h.scene().CreateGameObject("T").transform();
    Tween played = Tween::LocalMoveX(t, 1.0f, 0.2f);
    Tween fresh = Tween::LocalMoveY(t, 1.0f, 0.1f);
    // Starts `played`, so it is no longer fresh when the sequence is offered it.
    h.Step();
    Sequence seq = Sequence::Create().Append(played);  // already playing on its own
    EXPECT_TRUE(h.LogContains("Only a fresh tween"));
    Tween child = Tween::Scale(t, 2.0f, 0.1f);
    seq.Append(child).Append(child);  // twice
    seq.Append(seq);                  // itself
    EXPECT_TRUE(h.LogContains("cannot hold itself"));
    // Only the first append of `child` counted. The played tween, the repeat and the sequence
    // itself added no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
    child.Kill(true);  // children end with their sequence
    EXPECT_TRUE(h.LogContains("ends with its sequence"));
    EXPECT_TRUE(child.IsActive());
    // Starts the sequence. The log is then cleared so that the next message can only come from the
    // calls below.
    h.Step();
    h.ClearLog();
    seq.AppendInterval(1.0f).Append(fresh);  // the sequence plays now
    EXPECT_TRUE(h.LogContains("cannot change"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
    // Frame 14 in all, past the end of both the 12-frame move and the sequence that began in frame
    // 2.
    h.Step(12);
    EXPECT_EQ(t.localPosition.x, 1.0f);  // the refused tween ran on its own
    EXPECT_EQ(t.localScale.x, 2.0f);
    EXPECT_FALSE(seq.IsActive());
    // Nothing lingers in the manager, neither the refused tweens nor the child.
    EXPECT_EQ(TweenManager::Current().activeCount(), 0u);
}

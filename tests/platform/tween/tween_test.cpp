/*
 * Runs single tweens on a Harness and checks the frame they end in, the values on the way and what
 * their callbacks and waiters see. A frame counts as 1/60 s, so a 0.2 s tween made before the
 * first step ends in frame 12. The options are chained onto a new tween, which captures its start
 * value only when it begins to play, after any delay. From then on the manager drives it until it
 * completes, is killed or loses its target. Callbacks record Time::frameCount() into locals that
 * start at 0, which stands for "not called".
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/tween/tween_manager.h"

namespace {
// Adds nothing to Behaviour; it gives routines an object to run on.
struct Host : Behaviour {};

// Reads one float of the transform a case animates.
using Read = std::function<float(Transform&)>;

// One kind of tween with its end value and end frame. `make` builds the tween on the transform it
// is handed, so the table can be made before any scene exists, and `read` picks the one component
// to compare.
struct EndCase {
    const char* name;
    std::function<Tween(Transform&)> make;
    Read read;
    float from;  // as the object is set up: local position (1, 2), scale 1, rotation 10
    float to;
    // The duration times 60, for example 3 for 0.05 s and 30 for 0.5 s.
    int endFrame;
};

// The world rows start from parent plus child, x at 10 + 1 = 11 and y at 20 + 2 = 22, and the
// local rows from the child alone. A tween that mixed up the two spaces would miss its end value.
std::vector<EndCase> EndCases() {
    return {
        {"Move",
         [](Transform& t) {
             return Tween::Move(t, {7.5f, -4.25f, 0.0f}, 0.2f);
         },
         [](Transform& t) { return t.position().x; }, 11.0f, 7.5f, 12},
        {"MoveX", [](Transform& t) { return Tween::MoveX(t, -3.75f, 0.2f); },
         [](Transform& t) { return t.position().x; }, 11.0f, -3.75f, 12},
        {"MoveY", [](Transform& t) { return Tween::MoveY(t, 0.5f, 0.1f); },
         [](Transform& t) { return t.position().y; }, 22.0f, 0.5f, 6},
        {"LocalMove",
         [](Transform& t) {
             return Tween::LocalMove(t, {0.7f, 0.9f, 0.0f}, 1.0f);
         },
         [](Transform& t) { return t.localPosition.y; }, 2.0f, 0.9f, 60},
        {"LocalMoveX", [](Transform& t) { return Tween::LocalMoveX(t, -540.3f, 0.2f); },
         [](Transform& t) { return t.localPosition.x; }, 1.0f, -540.3f, 12},
        {"LocalMoveY", [](Transform& t) { return Tween::LocalMoveY(t, 0.02f, 0.5f); },
         [](Transform& t) { return t.localPosition.y; }, 2.0f, 0.02f, 30},
        {"Scale", [](Transform& t) { return Tween::Scale(t, 0.7f, 0.05f); },
         [](Transform& t) { return t.localScale.z; }, 1.0f, 0.7f, 3},
        {"ScaleVector",
         [](Transform& t) {
             return Tween::Scale(t, {2.5f, 0.3f, 1.0f}, 0.5f);
         },
         [](Transform& t) { return t.localScale.y; }, 1.0f, 0.3f, 30},
        {"Rotate", [](Transform& t) { return Tween::Rotate(t, 95.1f, 0.15f); },
         [](Transform& t) { return t.rotation(); }, 10.0f, 95.1f, 9},
        {"LocalRotate", [](Transform& t) { return Tween::LocalRotate(t, -33.3f, 0.3f); },
         [](Transform& t) { return t.localRotation; }, 10.0f, -33.3f, 18},
    };
}

// A parent at (10, 20) so world and local values differ; world end values
// are picked to survive the local/world round trip exactly.
Transform& MakeTarget(Harness& h) {
    GameObject& parent = h.scene().CreateGameObject("Parent");
    parent.transform().localPosition = {10.0f, 20.0f, 0.0f};
    GameObject& child = h.scene().CreateGameObject("Child", &parent);
    child.transform().localPosition = {1.0f, 2.0f, 0.0f};
    // The parent is not rotated, so the child starts at 10 degrees in world and local terms alike.
    child.transform().localRotation = 10.0f;
    return child.transform();
}
}  // namespace

TEST(TweenTest, EndsInTheRightFrameOnTheExactEndValue) {
    for (const auto& c : EndCases()) {
        Harness h;
        Transform& t = MakeTarget(h);
        uint64_t completedIn = 0;
        Tween tween = c.make(t).OnComplete([&] { completedIn = Time::frameCount(); });
        // Stops one frame early, to show that the tween neither completes nor reaches its end
        // value too soon.
        h.Step(c.endFrame - 1);
        EXPECT_EQ(completedIn, 0u) << c.name;
        EXPECT_TRUE(tween.IsActive()) << c.name;
        EXPECT_NE(c.read(t), c.to) << c.name;
        h.Step();
        EXPECT_EQ(completedIn, static_cast<uint64_t>(c.endFrame)) << c.name;
        EXPECT_EQ(c.read(t), c.to) << c.name;  // exact, not near
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_TRUE(tween.IsComplete()) << c.name;
        // Further frames must not write to the value again.
        h.Step(5);
        EXPECT_EQ(c.read(t), c.to) << c.name;
        // An ended tween leaves the manager even though `tween` still holds a handle to it.
        EXPECT_EQ(TweenManager::Current().activeCount(), 0u) << c.name;
    }
}

TEST(TweenTest, HalfwayFollowsTheEaseAndDefaultsToOutQuad) {
    struct Case {
        const char* name;
        bool setEase;
        Ease ease;
    };
    // The ease in the "default" row is never applied, since `setEase` is false; the expected curve
    // is chosen below.
    const Case cases[] = {
        {"default", false, Ease::Linear},     {"Linear", true, Ease::Linear},
        {"InQuad", true, Ease::InQuad},       {"OutQuad", true, Ease::OutQuad},
        {"InOutQuad", true, Ease::InOutQuad}, {"InSine", true, Ease::InSine},
        {"OutSine", true, Ease::OutSine},     {"InOutSine", true, Ease::InOutSine},
        {"OutBack", true, Ease::OutBack},
    };
    for (const auto& c : cases) {
        Harness h;
        Transform& t = h.scene().CreateGameObject("T").transform();
        t.localPosition.x = 2.0f;
        Tween tween = Tween::LocalMoveX(t, 6.0f, 0.2f);
        if (c.setEase) tween.SetEase(c.ease);
        h.Step(6);  // 0.1 s of 0.2 s, exactly
        const Ease used = c.setEase ? c.ease : Ease::OutQuad;
        // The eased fraction is applied to the distance 4. OutQuad, for instance, gives 0.75 at
        // half time, so x is 2 + 4 * 0.75 = 5.
        EXPECT_FLOAT_EQ(t.localPosition.x, 2.0f + 4.0f * EaseValue(used, 0.5f)) << c.name;
    }
}

TEST(TweenTest, GetterSetterTweensOfEveryValueKind) {
    Harness h;
    // The tweens write to these locals through references, so they have to live for as long as the
    // tweens are stepped.
    float f = 1.0f;
    Vector2 v2{0.0f, 0.0f};
    Vector3 v3{1.0f, 1.0f, 1.0f};
    Color color = Color::white();
    int done = 0;
    Tween::To([&] { return f; }, [&](float v) { f = v; }, 0.25f, 0.2f).OnComplete([&] { ++done; });
    Tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{3.0f, -1.0f}, 0.2f)
        .OnComplete([&] { ++done; });
    Tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{0.0f, 2.0f, 4.0f}, 0.2f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++done; });
    Tween::To([&] { return color; }, [&](Color c) { color = c; }, Color::white().WithAlpha(0.0f),
              0.2f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++done; });
    h.Step(6);
    // Halfway from 1 to 4.
    EXPECT_FLOAT_EQ(v3.z, 2.5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    // Red is 1 at both ends, so fading the alpha must leave it exactly there.
    EXPECT_EQ(color.r, 1.0f);
    h.Step(6);
    // One counter is shared by the four tweens, so 4 means that each kind completed.
    EXPECT_EQ(done, 4);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(v2, (Vector2{3.0f, -1.0f}));
    EXPECT_EQ(v3, (Vector3{0.0f, 2.0f, 4.0f}));
    EXPECT_EQ(color, (Color{1.0f, 1.0f, 1.0f, 0.0f}));
}

TEST(TweenTest, DelayPostponesTheStartAndTheEnd) {
    struct Case {
        float delay;
        float duration;
        int startFrame;  // the first frame that moves the value
        int endFrame;
    };
    // A 0.1 s delay uses up frames 1 to 6, so the value first moves in frame 7 and ends in 6 + 12
    // = 18. With no duration there is nothing to play, and the value jumps to its end in frame 12,
    // the same frame in which the 0.2 s delay runs out.
    const Case cases[] = {
        {0.0f, 0.2f, 1, 12}, {0.1f, 0.2f, 7, 18}, {0.5f, 0.5f, 31, 60}, {0.2f, 0.0f, 12, 12}};
    for (const auto& c : cases) {
        Harness h;
        float x = 0.0f;
        uint64_t endedIn = 0;
        Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, c.duration)
            .SetDelay(c.delay)
            .OnComplete([&] { endedIn = Time::frameCount(); });
        int firstMove = 0;
        // Runs two frames past the end, so a late completion would be recorded with its wrong
        // frame.
        for (int frame = 1; frame <= c.endFrame + 2; ++frame) {
            h.Step();
            // Keeps only the first frame in which x has left 0.
            if (x != 0.0f && firstMove == 0) firstMove = frame;
        }
        EXPECT_EQ(firstMove, c.startFrame) << c.delay << "/" << c.duration;
        EXPECT_EQ(endedIn, static_cast<uint64_t>(c.endFrame)) << c.delay << "/" << c.duration;
        EXPECT_EQ(x, 1.0f);
    }
}

TEST(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenMade) {
    Harness h;
    Transform& t = h.scene().CreateGameObject("T").transform();
    // Made now, moved before its first update: it starts from 4.
    Tween::LocalMoveX(t, 8.0f, 0.2f).SetEase(Ease::Linear);
    t.localPosition.x = 4.0f;
    h.Step(6);
    // Halfway from 4 to 8. A start captured when the tween was made would give 4 here, halfway
    // from 0.
    EXPECT_FLOAT_EQ(t.localPosition.x, 6.0f);

    // Moved during the delay: starts from where the delay left it.
    Transform& u = h.scene().CreateGameObject("U").transform();
    Tween::LocalMoveY(u, 10.0f, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear);
    h.Step(3);
    u.localPosition.y = 5.0f;
    h.Step(3);  // delay over: captured at 5
    EXPECT_FLOAT_EQ(u.localPosition.y, 5.0f);
    h.Step(6);
    // Six of 12 frames after the delay, halfway from the captured 5 to 10.
    EXPECT_FLOAT_EQ(u.localPosition.y, 7.5f);
    h.Step(6);
    EXPECT_EQ(u.localPosition.y, 10.0f);
}

TEST(TweenTest, RelativeEndIsAnOffsetFromTheLateStart) {
    Harness h;
    Transform& t = h.scene().CreateGameObject("T").transform();
    Tween::LocalMoveY(t, -100.0f, 0.2f).SetRelative().SetDelay(0.1f);
    t.localPosition.y = 300.0f;  // after the tween was made
    h.Step(18);
    // The offset is added to the 300 captured after the delay. Taken from the value at creation,
    // the end would have been -100.
    EXPECT_EQ(t.localPosition.y, 200.0f);
}

TEST(TweenTest, LoopsRestartAndYoyo) {
    struct Sample {
        int frame;
        float value;
    };
    // `samples` hold absolute frames and one pass takes 6. At the end of a restarting pass, as in
    // frame 6, the value shows the end, 6, and not the start of the next pass. An even number of
    // yoyo passes finishes back at 0, an odd number at 6.
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;  // 0 -> 6 over 0.1 s, linear
        int endFrame;
        float endValue;
    };
    const Case cases[] = {
        {"restart x3",
         3,
         LoopType::Restart,
         {{3, 3.0f}, {6, 6.0f}, {9, 3.0f}, {12, 6.0f}, {15, 3.0f}},
         18,
         6.0f},
        {"yoyo x2", 2, LoopType::Yoyo, {{3, 3.0f}, {6, 6.0f}, {9, 3.0f}}, 12, 0.0f},
        {"yoyo x3", 3, LoopType::Yoyo, {{6, 6.0f}, {12, 0.0f}, {15, 3.0f}}, 18, 6.0f},
        {"zero counts as one", 0, LoopType::Yoyo, {{3, 3.0f}}, 6, 6.0f},
    };
    for (const auto& c : cases) {
        Harness h;
        float x = 0.0f;
        uint64_t endedIn = 0;
        Tween::To([&] { return x; }, [&](float v) { x = v; }, 6.0f, 0.1f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { endedIn = Time::frameCount(); });
        int frame = 0;
        for (const auto& s : c.samples) {
            h.Step(s.frame - frame);
            frame = s.frame;
            EXPECT_FLOAT_EQ(x, s.value) << c.name << " frame " << s.frame;
        }
        // Goes to the frame before the end, whichever sample came last: for "restart x3" that is
        // 17 - 15 = 2 frames.
        h.Step(c.endFrame - 1 - frame);
        EXPECT_EQ(endedIn, 0u) << c.name;
        h.Step();
        EXPECT_EQ(endedIn, static_cast<uint64_t>(c.endFrame)) << c.name;
        EXPECT_EQ(x, c.endValue) << c.name;
    }
}

TEST(TweenTest, EndlessYoyoRunsUntilKilledAndCompletesAtThePassEnd) {
    Harness h;
    Transform& t = h.scene().CreateGameObject("T").transform();
    t.localScale = {0.8f, 0.8f, 0.8f};
    bool called = false;
    Tween pulse =
        Tween::Scale(t, 0.9f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { called = true; });
    // A pass takes 30 frames, so 600 frames are 20 passes. The even count brings the scale back to
    // 0.8.
    h.Step(600);  // 10 s: back at the start of a forward pass
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_EQ(t.localScale.x, 0.8f);
    // 30 frames finish the forward pass and 10 more go into the backward one.
    h.Step(40);  // in a backward pass (0.5 s .. 1.0 s of the pair)
    // An endless tween does not call OnComplete at the end of its passes.
    EXPECT_FALSE(called);
    // There is no last pass to jump to, so completing takes the current pass to its own end.
    pulse.Kill(true);
    EXPECT_TRUE(called);
    EXPECT_EQ(t.localScale.x, 0.8f);  // the end of a backward pass
    EXPECT_FALSE(pulse.IsActive());
}

TEST(TweenTest, ScaledTimeStandsStillAtTimeScaleZeroUnscaledRuns) {
    Harness h;
    Time::SetTimeScale(0.0f);
    Transform& scaled = h.scene().CreateGameObject("Scaled").transform();
    Transform& unscaled = h.scene().CreateGameObject("Unscaled").transform();
    uint64_t unscaledEnd = 0;
    bool scaledEnded = false;
    Tween a = Tween::LocalMoveX(scaled, 5.0f, 0.2f).OnComplete([&] { scaledEnded = true; });
    Tween::LocalMoveX(unscaled, 5.0f, 0.2f).SetUpdate(true).OnComplete([&] {
        unscaledEnd = Time::frameCount();
    });
    // Ten times the length of the tween, so standing still cannot be mistaken for being slow.
    h.Step(120);
    EXPECT_EQ(unscaledEnd, 12u);
    EXPECT_EQ(unscaled.localPosition.x, 5.0f);
    EXPECT_EQ(scaled.localPosition.x, 0.0f);
    EXPECT_FALSE(scaledEnded);
    // Time scale 0 pauses the tween but does not end it.
    EXPECT_TRUE(a.IsActive());
    // At double speed the scaled one takes half the frames.
    Time::SetTimeScale(2.0f);
    // At double speed 0.2 s passes in 6 frames, so after 5 the tween must still be running.
    h.Step(5);
    EXPECT_FALSE(scaledEnded);
    h.Step();
    EXPECT_TRUE(scaledEnded);
    EXPECT_EQ(scaled.localPosition.x, 5.0f);
}

TEST(TweenTest, ATweenMadeDuringAFrameStartsInTheNext) {
    // Chained through completion callbacks, two 0.2 s slides end in frames 12 and 24.
    Harness h;
    // The second slide is made inside the first one's callback, in frame 12. It first moves in
    // frame 13 and needs 12 frames of its own, so it ends in 24.
    Transform& t = h.scene().CreateGameObject("T").transform();
    std::vector<uint64_t> ends;
    Tween::LocalMoveX(t, 1.0f, 0.2f).OnComplete([&] {
        ends.push_back(Time::frameCount());
        Tween::LocalMoveX(t, 2.0f, 0.2f).OnComplete([&] { ends.push_back(Time::frameCount()); });
    });
    h.Step(12);
    EXPECT_EQ(t.localPosition.x, 1.0f);
    h.Step();
    // OutQuad covers about 0.16 of the way in the first of 12 frames, which puts x near 1.16.
    EXPECT_GT(t.localPosition.x, 1.1f);  // a full frame's worth already
    EXPECT_LT(t.localPosition.x, 1.2f);
    h.Step(11);
    EXPECT_EQ(ends, (std::vector<uint64_t>{12, 24}));
    EXPECT_EQ(t.localPosition.x, 2.0f);

    // Made in an Update: the frame it was made in does not count.
    struct Starter : Behaviour {
        Tween made;
        uint64_t endedIn = 0;
        void Update() override {
            // The handle tests as true once a tween has been assigned, which keeps the following
            // frames from starting another.
            if (made) return;
            made = Tween::LocalMoveX(transform(), 3.0f, 0.2f).OnComplete([this] {
                endedIn = Time::frameCount();
            });
        }
    };
    Harness h2;
    auto& s = h2.scene().CreateGameObject("S").AddComponent<Starter>();
    h2.Step();  // made in frame 1
    h2.Step(12);
    // Frame 1 made it, then 12 full frames played it.
    EXPECT_EQ(s.endedIn, 13u);
}

TEST(TweenTest, KillByHandleTargetAndGroup) {
    struct Case {
        const char* name;
        // Returns how many tweens were ended. Killing by handle gives no count to pass on, so
        // those rows return 1 themselves.
        std::function<int(Tween& a, Transform& ta)> kill;
        bool complete;
        int expectedCount;  // 2: b (same target and group) ends too
    };
    // Each way of killing appears once plain and once completing. Target and group also take `b`
    // along, so they expect 2, while `other` shares neither and is left alone in every row.
    const Case cases[] = {
        {"handle",
         [](Tween& a, Transform&) {
             a.Kill();
             return 1;
         },
         false, 1},
        {"handle, completing",
         [](Tween& a, Transform&) {
             a.Kill(true);
             return 1;
         },
         true, 1},
        {"target", [](Tween&, Transform& ta) { return Tween::KillTarget(ta.gameObject()); }, false,
         2},
        {"target, completing",
         [](Tween&, Transform& ta) { return Tween::KillTarget(ta.gameObject(), true); }, true, 2},
        {"group", [](Tween&, Transform&) { return Tween::KillId("shutter"); }, false, 2},
        {"group, completing", [](Tween&, Transform&) { return Tween::KillId("shutter", true); },
         true, 2},
    };
    for (const auto& c : cases) {
        Harness h;
        Transform& ta = h.scene().CreateGameObject("A").transform();
        Transform& tc = h.scene().CreateGameObject("C").transform();
        int aDone = 0, bDone = 0, cDone = 0;
        Tween a = Tween::LocalMoveX(ta, 10.0f, 0.2f).SetId("shutter").OnComplete([&] { ++aDone; });
        // Same target and group, on another axis.
        Tween b = Tween::LocalMoveY(ta, 10.0f, 0.2f).SetId("shutter").OnComplete([&] { ++bDone; });
        Tween other =
            Tween::LocalMoveX(tc, 10.0f, 0.2f).SetId("popup").OnComplete([&] { ++cDone; });
        // Half of the 12 frames, so a plain kill leaves x at a value that is neither the start nor
        // the end.
        h.Step(6);
        const float xMid = ta.localPosition.x;
        EXPECT_EQ(c.kill(a, ta), c.expectedCount) << c.name;
        EXPECT_FALSE(a.IsActive()) << c.name;
        // A killed tween is inactive in every row but complete only if the kill asked for it.
        EXPECT_EQ(a.IsComplete(), c.complete) << c.name;
        EXPECT_EQ(aDone, c.complete ? 1 : 0) << c.name;
        EXPECT_EQ(ta.localPosition.x, c.complete ? 10.0f : xMid) << c.name;
        h.Step(12);
        EXPECT_EQ(aDone, c.complete ? 1 : 0) << c.name;  // never a second time
        EXPECT_EQ(ta.localPosition.x, c.complete ? 10.0f : xMid) << c.name;
        // `b` completes in two ways: by running on when only the handle of `a` was killed, or by
        // being completed along with it. The comparison and the || bind tighter than the ?:, so
        // the whole condition picks 1 or 0.
        EXPECT_EQ(bDone, c.expectedCount == 1 || c.complete ? 1 : 0) << c.name;
        EXPECT_EQ(cDone, 1) << c.name;
        EXPECT_EQ(tc.localPosition.x, 10.0f) << c.name;
        (void)b;
        (void)other;
    }
}

TEST(TweenTest, KillCompletingInTheDelayCapturesThenEnds) {
    Harness h;
    Transform& t = h.scene().CreateGameObject("T").transform();
    t.localPosition.x = 3.0f;
    bool done = false;
    // The delay of 60 frames is far from over when the kill comes, so the start value has not been
    // captured yet.
    Tween tw = Tween::LocalMoveX(t, 2.0f, 0.2f).SetRelative().SetDelay(1.0f).OnComplete([&] {
        done = true;
    });
    h.Step(2);
    tw.Kill(true);
    EXPECT_TRUE(done);
    // The kill first captures the start 3 and then adds the relative 2. Without the capture there
    // would be nothing to add the offset to.
    EXPECT_EQ(t.localPosition.x, 5.0f);
    // Killing an ended tween, or an empty handle, does nothing.
    done = false;
    // `done` was reset above, so a second call of the callback would be noticed.
    tw.Kill(true);
    Tween().Kill(true);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tween::KillId(""), 0);
}

TEST(TweenTest, ADestroyedTargetEndsItsTweensWithoutCallingBack) {
    struct Case {
        const char* name;
        std::function<void(Harness&, GameObject&)> remove;
    };
    // Three ways for a target to go away: destroyed itself, destroyed with its parent, or kept in
    // the scene with its handles reissued. In the last one the object still exists, so what counts
    // is the handle and not the memory behind it.
    const Case cases[] = {
        {"destroyed", [](Harness& h, GameObject& o) { h.scene().Destroy(&o); }},
        {"parent destroyed", [](Harness& h, GameObject& o) { h.scene().Destroy(o.parent()); }},
        {"reused by a pool", [](Harness& h, GameObject& o) { h.scene().ReissueHandles(o); }},
    };
    for (const auto& c : cases) {
        Harness h;
        GameObject& root = h.scene().CreateGameObject("Root");
        GameObject& target = h.scene().CreateGameObject("Target", &root);
        // The waiting routine runs on an object outside "Root", so it survives the removal of the
        // target and can report its result.
        GameObject& waiter = h.scene().CreateGameObject("Waiter");
        auto& host = waiter.AddComponent<Host>();
        bool called = false;
        float value = 0.0f;
        Tween move =
            Tween::LocalMoveX(target.transform(), 5.0f, 0.5f).OnComplete([&] { called = true; });
        // A getter and setter name no object, so SetTarget is what ties this tween to the life of
        // `target`.
        Tween generic = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                            .SetTarget(target)
                            .OnComplete([&] { called = true; });
        int resumed = 0;
        bool result = true;
        auto wait = [&]() -> Routine {
            result = co_await move.WaitForCompletion();
            ++resumed;
        };
        host.StartRoutine(wait());
        // Six of 30 frames, so both tweens are in motion when the target goes.
        h.Step(6);
        const float valueThen = value;
        c.remove(h, target);
        h.Step(60);
        EXPECT_FALSE(called) << c.name;
        EXPECT_FALSE(move.IsActive()) << c.name;
        EXPECT_FALSE(generic.IsActive()) << c.name;
        // An end through a lost target is not a completion, and the waiting routine gets false for
        // the same reason.
        EXPECT_FALSE(move.IsComplete()) << c.name;
        // The setter is not called again after the removal, not even to write an end value.
        EXPECT_EQ(value, valueThen) << c.name;
        EXPECT_EQ(resumed, 1) << c.name;
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(TweenManager::Current().activeCount(), 0u) << c.name;
    }
}

TEST(TweenTest, ARoutineWaitsForATween) {
    struct Case {
        const char* name;
        bool kill;
        bool expected;
        uint64_t resumedIn;  // the routine phase after the tween ended
    };
    // The tween completes in frame 12 and the routine goes on in 13. The kill comes after frame 4
    // has been stepped, so the routine goes on in 5.
    const Case cases[] = {{"completes", false, true, 13}, {"killed", true, false, 5}};
    for (const auto& c : cases) {
        Harness h;
        auto& host = h.scene().CreateGameObject("H").AddComponent<Host>();
        Transform& t = h.scene().CreateGameObject("T").transform();
        Tween tw = Tween::LocalMoveX(t, 1.0f, 0.2f);
        uint64_t resumedIn = 0;
        // Starts as the opposite of what is expected, so the check passes only if the routine
        // really stored a result.
        bool result = !c.expected;
        // The routine reads its captures through this closure, so the closure has to outlive the
        // steps below.
        auto wait = [&]() -> Routine {
            result = co_await tw.WaitForCompletion();
            resumedIn = Time::frameCount();
        };
        host.StartRoutine(wait());
        h.Step(4);
        if (c.kill) tw.Kill();
        h.Step(20);
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(resumedIn, c.resumedIn) << c.name;
    }
    // An ended tween (or an empty handle) does not make the routine wait.
    Harness h;
    auto& host = h.scene().CreateGameObject("H").AddComponent<Host>();
    // With a duration of 0 it ends in the first step.
    Tween done = Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f);
    h.Step();
    int passed = 0;
    auto wait = [&]() -> Routine {
        if (co_await done.WaitForCompletion()) ++passed;
        // An empty handle answers false at once, whereas the completed tween above answers true.
        if (!co_await Tween().WaitForCompletion()) ++passed;
    };
    // The routine runs right away up to its first real wait. Neither await waits here, so both
    // counts are in before another step is made.
    host.StartRoutine(wait());
    EXPECT_EQ(passed, 2);
}

TEST(TweenTest, CallbacksMayKillAndCreateTweens) {
    Harness h;
    Transform& t = h.scene().CreateGameObject("T").transform();
    Transform& u = h.scene().CreateGameObject("U").transform();
    // Would need 24 frames, so it is still running when the callback kills it in frame 6.
    Tween second = Tween::LocalMoveX(u, 4.0f, 0.4f);
    int calls = 0;
    // The callback refers to `first` itself, which is set by the time a step can call it.
    Tween first = Tween::LocalMoveX(t, 1.0f, 0.1f).OnComplete([&] {
        ++calls;
        second.Kill();
        first.Kill(true);  // itself, already ending: nothing more
        // Made during frame 6, so it plays from frame 7 and ends in 12, the last frame stepped
        // below.
        Tween::LocalMoveY(t, 1.0f, 0.1f);
    });
    h.Step(6);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(second.IsActive());
    h.Step(6);
    EXPECT_EQ(t.localPosition.y, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(TweenTest, TimingIsFixedOncePlaying) {
    Harness h;
    float x = 0.0f;
    Tween tw =
        Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.2f).SetEase(Ease::Linear);
    h.Step(6);
    // Refused as a whole: any of the three taking effect would change when the tween ends.
    tw.SetDelay(5.0f).SetLoops(3).SetUpdate(true);
    EXPECT_TRUE(h.LogContains("timing is fixed"));
    // Frame 12 is the end by the original timing, with no delay and a single pass.
    h.Step(6);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST(TweenTest, EachEngineHasItsOwnManager) {
    // Declared outside the block, because the tween's lambdas refer to it and it is read again
    // after the first harness is gone.
    float x = 0.0f;
    {
        Harness h;
        // Long enough to be still active when its harness is destroyed at the end of the block.
        Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 10.0f);
        h.Step();
        EXPECT_EQ(TweenManager::Current().activeCount(), 1u);
    }
    Harness h;
    // The current manager now belongs to the second harness and starts out empty.
    EXPECT_EQ(TweenManager::Current().activeCount(), 0u);
    const float before = x;
    h.Step(10);
    EXPECT_EQ(x, before);  // the earlier engine's tween went with it
}

/*
 * Drives coroutine routines through the engine frame by frame and checks when they resume, how
 * they are stopped and in what order their frames are freed. StartRoutine runs a body at once up
 * to its first wait; after that Harness::Step advances it, so the expectations are counted in
 * steps. Some tests stop routines from outside, others from within a running step or a wait
 * condition, and several then read routines().count() to see that nothing is left behind. A
 * stopped routine does not resume, while one that awaits it by handle resumes with false.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/testing/harness.h"

namespace {
struct Host : Behaviour {};

// Runs `body` as a routine on a fresh object and reports the frame it resumed in.
struct WaitCase {
    const char* name;
    float timeScale;
    std::function<Routine(uint64_t& resumedFrame)> body;
    // Zero stands for a wait that must still be pending when the test ends.
    uint64_t expectedFrame;  // frames after the one the wait began in (frame 1)
};

Routine Seconds(float s, uint64_t& out) {
    co_await WaitSeconds(s);
    out = Time::frameCount();
}
Routine Realtime(float s, uint64_t& out) {
    co_await WaitSecondsRealtime(s);
    out = Time::frameCount();
}
Routine OneFrame(uint64_t& out) {
    co_await NextFrame();
    out = Time::frameCount();
}
Routine Counter(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
}
// The parent resumes in the frame its child ends in. Counter(3) waits three times from frame 1, so
// both finish in frame 4, with no extra frame for the hand-over.
Routine AwaitChild(uint64_t& out) {
    co_await Counter(3);
    out = Time::frameCount();
}
}  // namespace

TEST(RoutineTest, ResumesInTheRightFrameForEveryWaitAndScale) {
    // At 60 fps: 0.5 s of scaled time is 30 frames at x1, 15 at x2, 8 at x4
    // (7.5 rounded up to whole frames) and never at x0; realtime ignores scale.
    std::vector<WaitCase> cases;
    for (float scale : {0.0f, 1.0f, 2.0f, 4.0f}) {
        // Scale 0 is picked out before it can divide. The count is relative to frame 1: 15 frames
        // at x2 means a resume in frame 16.
        uint64_t scaled = scale == 0.0f ? 0 : static_cast<uint64_t>(std::ceil(30.0 / scale));
        cases.push_back({"seconds", scale, [](uint64_t& o) { return Seconds(0.5f, o); }, scaled});
        cases.push_back({"realtime", scale, [](uint64_t& o) { return Realtime(0.5f, o); }, 30});
        // Even a wait of no length gives up the current frame: begun in frame 1, it resumes in
        // frame 2 at every scale, x0 included.
        cases.push_back({"zero seconds", scale, [](uint64_t& o) { return Seconds(0.0f, o); }, 1});
        cases.push_back({"next frame", scale, [](uint64_t& o) { return OneFrame(o); }, 1});
        cases.push_back({"child routine", scale, [](uint64_t& o) { return AwaitChild(o); }, 3});
        // Waits too long for whole microseconds mean "forever", not "at once".
        const float forever = std::numeric_limits<float>::infinity();
        cases.push_back(
            {"infinite seconds", scale, [=](uint64_t& o) { return Seconds(forever, o); }, 0});
        cases.push_back(
            {"infinite realtime", scale, [=](uint64_t& o) { return Realtime(forever, o); }, 0});
        // A finite wait can be too long as well: 1e30 seconds is 1e36 microseconds, while a signed
        // 64-bit count ends near 9.2e18.
        cases.push_back({"1e30 seconds", scale, [](uint64_t& o) { return Seconds(1e30f, o); }, 0});
    }
    for (const auto& c : cases) {
        Harness h;
        auto& host = h.scene().CreateGameObject("H").AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        h.Step();  // frame 1
        uint64_t resumed = 0;
        host.StartRoutine(c.body(resumed));
        h.Step(40);
        EXPECT_EQ(resumed, c.expectedFrame == 0 ? 0 : 1 + c.expectedFrame)
            << c.name << " at x" << c.timeScale;
    }
}

TEST(RoutineTest, ConditionAndEndOfFrameWaits) {
    Harness h;
    auto& host = h.scene().CreateGameObject("H").AddComponent<Host>();
    std::vector<std::string> order;
    bool flag = false;
    struct Late : Behaviour {
        std::vector<std::string>* order;
        void LateUpdate() override { order->push_back("late"); }
    };
    h.scene().CreateGameObject("L").AddComponent<Late>().order = &order;
    // A coroutine lambda keeps its captures in the closure, not in the coroutine frame. The named
    // variable until must therefore outlive the routine; calling a temporary lambda here would
    // leave the captures dangling after the first wait.
    auto until = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        order.push_back("until");
    };
    auto eof = [&]() -> Routine {
        co_await EndOfFrame();
        order.push_back("eof");
    };
    host.StartRoutine(until());
    h.Step(3);
    EXPECT_TRUE(std::find(order.begin(), order.end(), "until") == order.end());
    flag = true;
    order.clear();
    host.StartRoutine(eof());  // before this frame's end: ends in this frame
    EXPECT_TRUE(order.empty());
    h.Step();
    // Conditions are polled before LateUpdate, and end-of-frame waits resume after it, so one step
    // writes the three entries in this order.
    EXPECT_EQ(order, (std::vector<std::string>{"until", "late", "eof"}));
}

TEST(RoutineTest, DeactivatedOwnerStopsForGoodAndReleasesAwaiters) {
    Harness h;
    GameObject& owner = h.scene().CreateGameObject("Owner");
    auto& a = owner.AddComponent<Host>();
    auto& b = h.scene().CreateGameObject("Other").AddComponent<Host>();
    int ticks = 0;
    bool released = false, result = true;
    auto ticking = [&]() -> Routine {
        std::vector<int> local(100, 1);  // a frame with heap state, for ASan
        for (;;) {
            co_await NextFrame();
            ticks += local[0];
        }
    };
    RoutineHandle ticker = a.StartRoutine(ticking());
    auto waiting = [&](RoutineHandle on) -> Routine {
        result = co_await on;
        released = true;
    };
    b.StartRoutine(waiting(ticker));
    h.Step(3);
    EXPECT_EQ(ticks, 3);
    owner.SetActive(false);
    // The waiter belongs to another object that is still active, so it is resumed, with false to
    // say that the awaited routine did not run to its end.
    h.Step();
    EXPECT_TRUE(released);
    EXPECT_FALSE(result);
    owner.SetActive(true);
    h.Step(3);
    EXPECT_EQ(ticks, 3);  // stopped for good, not paused
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST(RoutineTest, DisablingTheComponentAloneKeepsRoutines) {
    Harness h;
    auto& a = h.scene().CreateGameObject("A").AddComponent<Host>();
    int ticks = 0;
    auto ticking = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    a.StartRoutine(ticking());
    // Routines hang on the object being active, not on the component being enabled, so both steps
    // still tick.
    a.SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(ticks, 2);
}

TEST(RoutineTest, RoutineDestroyingItsOwnerFinishesItsStepOnly) {
    Harness h;
    GameObject& owner = h.scene().CreateGameObject("Owner");
    auto& a = owner.AddComponent<Host>();
    std::vector<std::string> steps;
    auto selfDestruct = [&]() -> Routine {
        co_await NextFrame();
        // Destroy is called from inside the routine that the owner runs. The coroutine frame has
        // to stay alive until the next co_await, where control returns to the engine and the
        // routine can be removed.
        owner.scene().Destroy(&owner);
        steps.push_back("after destroy");  // the running step completes
        co_await NextFrame();
        steps.push_back("never");
    };
    a.StartRoutine(selfDestruct());
    // One step reaches the destroy; the other three would give the second wait ample time to
    // resume if it were still registered.
    h.Step(4);
    EXPECT_EQ(steps, (std::vector<std::string>{"after destroy"}));
}

TEST(RoutineTest, InactiveObjectRefusesAndInvokeDelays) {
    Harness h;
    GameObject& off = h.scene().CreateGameObject("Off", nullptr, false);
    auto& a = off.AddComponent<Host>();
    EXPECT_FALSE(a.StartRoutine(Counter(1)));
    EXPECT_TRUE(h.LogContains("inactive"));
    auto& b = h.scene().CreateGameObject("On").AddComponent<Host>();
    int called = 0;
    b.Invoke([&] { ++called; }, 0.1f);
    h.Step(5);
    EXPECT_EQ(called, 0);
    h.Step(1);  // 6 frames = 0.1 s
    EXPECT_EQ(called, 1);
}

TEST(RoutineTest, StopRoutineReleasesChildAwaitersWithStopped) {
    Harness h;
    auto& a = h.scene().CreateGameObject("A").AddComponent<Host>();
    bool childResult = true;
    bool after = false;
    RoutineHandle inner;
    auto forever = []() -> Routine {
        for (;;) co_await NextFrame();
    };
    auto outer = [&]() -> Routine {
        // Started through a handle, inner is a routine of its own rather than a nested child, so
        // it can be stopped alone while outer lives on and gets the false.
        inner = a.StartRoutine(forever());
        childResult = co_await inner;
        after = true;
    };
    a.StartRoutine(outer());
    h.Step(2);
    a.StopRoutine(inner);
    h.Step();
    EXPECT_TRUE(after);
    EXPECT_FALSE(childResult);
}

namespace {
// Writes into a vector that lives in another routine's frame when it goes.
struct NoteOnExit {
    // Held by reference: the vector must still exist when the guard is destroyed, and that makes
    // the order of destruction matter.
    std::vector<std::string>& log;
    const char* text;
    ~NoteOnExit() { log.push_back(text); }
};
}  // namespace

TEST(RoutineTest, NestedChildGoesBeforeTheParentFrameItPointsInto) {
    // A child routine's frame may point into its parent's (a lambda capturing
    // the parent's locals); however the pair is stopped, the child must be
    // gone before the parent's frame is.
    struct Case {
        const char* name;
        std::function<void(Harness&, GameObject&, Host&, RoutineHandle outer)> stop;
    };
    const Case cases[] = {
        {"deactivate", [](Harness&, GameObject& o, Host&, RoutineHandle) { o.SetActive(false); }},
        {"destroy", [](Harness& h, GameObject& o, Host&, RoutineHandle) { h.scene().Destroy(&o); }},
        {"stop all", [](Harness&, GameObject&, Host& a, RoutineHandle) { a.StopAllRoutines(); }},
        {"stop outer",
         [](Harness&, GameObject&, Host& a, RoutineHandle outer) { a.StopRoutine(outer); }},
    };
    for (const auto& c : cases) {
        Harness h;
        GameObject& owner = h.scene().CreateGameObject("Owner");
        auto& a = owner.AddComponent<Host>();
        std::vector<std::string> seen;
        auto outer = [&]() -> Routine {
            std::vector<std::string> log;
            auto child = [&]() -> Routine {
                // The guard points at log in the parent's frame, so freeing the parent first would
                // make its destructor write into a dead vector.
                NoteOnExit note{log, "child gone"};
                for (;;) {
                    co_await NextFrame();
                    log.push_back("tick");
                }
            };
            NoteOnExit copy{seen, "outer gone"};
            co_await child();
            seen.push_back("outer resumed");
        };
        RoutineHandle handle = a.StartRoutine(outer());
        h.Step(2);
        c.stop(h, owner, a, handle);
        h.Step(2);
        // The single entry shows that the parent frame was freed once and did not resume after its
        // await. The child's note is absent because it went into log, which is gone with that
        // frame.
        EXPECT_EQ(seen, (std::vector<std::string>{"outer gone"})) << c.name;
        EXPECT_EQ(h.engine().routines().count(), 0u) << c.name;
    }
}

TEST(RoutineTest, ChildStoppingItsOwnerKeepsTheParentFrameForTheRestOfTheStep) {
    // The running step completes, and a nested child's step is part of its
    // parent's: the parent frame it reads must outlive that step.
    struct Case {
        const char* name;
        std::function<void(Harness&, GameObject& owner, Host&)> stop;
    };
    const Case cases[] = {
        {"destroy owner", [](Harness& h, GameObject& o, Host&) { h.scene().Destroy(&o); }},
        {"deactivate owner's parent",
         [](Harness&, GameObject& o, Host&) { o.parent()->SetActive(false); }},
        {"stop all", [](Harness&, GameObject&, Host& a) { a.StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        Harness h;
        GameObject& root = h.scene().CreateGameObject("Root");
        GameObject& owner = h.scene().CreateGameObject("Owner", &root);
        auto& a = owner.AddComponent<Host>();
        int seenAfter = 0;
        bool outerResumed = false;
        auto outer = [&]() -> Routine {
            std::vector<int> counts(8, 0);
            auto child = [&]() -> Routine {
                co_await NextFrame();
                c.stop(h, owner, a);
                counts[3] += 5;  // the parent's local, after the stop
                seenAfter = counts[3];
                // The stop takes effect at this wait. Resuming past it would overwrite the 5 with
                // -1, which the check below would show.
                co_await NextFrame();
                seenAfter = -1;
            };
            co_await child();
            outerResumed = true;
        };
        a.StartRoutine(outer());
        h.Step(3);
        EXPECT_EQ(seenAfter, 5) << c.name;
        EXPECT_FALSE(outerResumed) << c.name;
        EXPECT_EQ(h.engine().routines().count(), 0u) << c.name;
    }
}

TEST(RoutineTest, ChildAwaitedAfterTheOwnerStoppedNeverRuns) {
    Harness h;
    GameObject& owner = h.scene().CreateGameObject("Owner");
    auto& a = owner.AddComponent<Host>();
    std::vector<std::string> steps;
    auto child = [&]() -> Routine {
        steps.push_back("child");
        for (;;) {
            co_await NextFrame();
            steps.push_back("child tick");
        }
    };
    auto dying = [&]() -> Routine {
        co_await NextFrame();
        owner.scene().Destroy(&owner);
        // Calling child() only builds its frame; the body starts when awaited. As the owner is
        // already stopped, the child does not start and this await gives no answer, so neither
        // finished nor stopped is logged.
        bool finished = co_await child();
        steps.push_back(finished ? "finished" : "stopped");
    };
    a.StartRoutine(dying());
    h.Step(4);
    EXPECT_EQ(steps, std::vector<std::string>{});
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST(RoutineTest, ConditionThatStopsItsOwnRoutineIsNotFreedUnderIt) {
    struct Case {
        const char* name;
        std::function<void(Harness&, GameObject&, Host&)> act;
    };
    const Case cases[] = {
        {"destroy owner", [](Harness& h, GameObject& o, Host&) { h.scene().Destroy(&o); }},
        {"deactivate owner", [](Harness&, GameObject& o, Host&) { o.SetActive(false); }},
        {"stop all", [](Harness&, GameObject&, Host& a) { a.StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        for (bool until : {true, false}) {
            Harness h;
            GameObject& owner = h.scene().CreateGameObject("Owner");
            auto& a = owner.AddComponent<Host>();
            bool resumed = false;
            int answered = 0;
            auto state = std::make_shared<int>(1);  // held by the condition, by value
            auto cond = [&, state] {
                // Keeps the wait going for two frames: WaitUntil goes on while it hears false,
                // WaitWhile while it hears true, and !until is the fitting value for both.
                if (Time::frameCount() < 3) return !until;
                c.act(h, owner, a);
                // Reads through the condition's own capture after the stop. If the routine and its
                // condition had been freed inside act, this would touch freed memory.
                answered = *state;
                // The answer is the one that normally ends the wait, so resumed staying false
                // shows that the stop outranks it.
                return until;
            };
            auto waiting = [&]() -> Routine {
                if (until) {
                    co_await WaitUntil(cond);
                } else {
                    co_await WaitWhile(cond);
                }
                resumed = true;
            };
            a.StartRoutine(waiting());
            h.Step(4);
            EXPECT_EQ(answered, 1) << c.name;
            EXPECT_FALSE(resumed) << c.name;
            EXPECT_EQ(h.engine().routines().count(), 0u) << c.name;
        }
    }
}

TEST(RoutineTest, EngineTeardownWithLiveRoutinesHoldingLocals) {
    std::vector<std::string> seen;
    {
        Harness h;
        auto& a = h.scene().CreateGameObject("Owner").AddComponent<Host>();
        auto forever = []() -> Routine {
            std::vector<int> local(64, 1);
            for (;;) co_await NextFrame();
        };
        RoutineHandle helper = a.StartRoutine(forever());
        // A clean-up on the way out that calls back into the routines.
        struct StopOnExit {
            Host& host;
            RoutineHandle other;
            // Runs while the engine is tearing down its routines, so both calls arrive in the
            // middle of that work: one for a helper that may already be gone, one for a new
            // routine on a host that is going.
            ~StopOnExit() {
                host.StopRoutine(other);
                host.StartRoutine(Counter(1));
            }
        };
        auto outer = [&]() -> Routine {
            std::vector<std::string> log;
            auto child = [&]() -> Routine {
                NoteOnExit note{log, "child gone"};
                for (;;) co_await NextFrame();
            };
            NoteOnExit copy{seen, "outer gone"};
            // The closure of outer is destroyed before the harness, which was declared first. The
            // guards therefore carry their own references and a copy of the handle, and their
            // destructors do not go through captures.
            StopOnExit stop{a, helper};
            co_await child();
        };
        a.StartRoutine(outer());
        a.StartRoutine(forever());
        h.Step(2);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"outer gone"}));
}

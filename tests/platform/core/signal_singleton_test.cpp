/*
 * Checks signal listeners, singleton lookup and the delivery of the quit message. Emit works on a
 * snapshot of the listeners but still skips one that was disconnected or lost its owner before its
 * turn, so a listener may disconnect others, destroy an owner or even destroy the signal in the
 * middle of an emit. Init and the quit message each run once for an object, however they are
 * triggered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/signal.h"
#include "platform/core/singleton.h"
#include "platform/testing/harness.h"

TEST(SignalTest, ListenerDisconnectingItselfAndOthersDuringEmit) {
    Signal<int> s;
    std::vector<int> got;
    Connection second;
    // first is captured by reference because it is assigned only after Connect returns; the
    // listener does not read it until Emit.
    Connection first = s.Connect([&](int v) {
        got.push_back(v);
        first.Disconnect();
        second.Disconnect();  // skipped even though it is in the snapshot
    });
    second = s.Connect([&](int v) { got.push_back(v * 10); });
    s.Connect([&](int v) { got.push_back(v * 100); });
    s.Emit(1);
    s.Emit(2);
    // Emit(1) gives 1 and 100, as the second listener is cut off before its turn; Emit(2) reaches
    // the third alone and gives 200.
    EXPECT_EQ(got, (std::vector<int>{1, 100, 200}));
    EXPECT_EQ(s.listenerCount(), 1u);
}

TEST(SignalTest, ListenerDestroyingTheEmitter) {
    auto s = std::make_unique<Signal<>>();
    int after = 0;
    s->Connect([&] { s.reset(); });
    s->Connect([&] { ++after; });
    s->Emit();
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(after, 1);  // the snapshot finishes safely
}

TEST(SignalTest, OwnedListenerDiesWithItsObject) {
    Harness h;
    Signal<> s;
    int calls = 0;
    GameObject& owner = h.scene().CreateGameObject("Owner");
    s.Connect(owner, [&] { ++calls; });
    s.Emit();
    h.scene().Destroy(&owner);
    h.Step();
    s.Emit();
    EXPECT_EQ(calls, 1);
}

namespace {
struct TestManager : MonoSingleton<TestManager> {
    int inits = 0;
    void Init() override {
        MonoSingleton::Init();
        ++inits;
    }
};
}  // namespace

TEST(SingletonTest, NoInstanceLogsAndLooksAgain) {
    Harness h;
    // A failed lookup is not remembered, so the object added below is found by the next call.
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_TRUE(h.LogContains("No instance of TestManager"));
    auto& m = h.scene().CreateGameObject("M").AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &m);
    EXPECT_EQ(m.inits, 1);
}

TEST(SingletonTest, InstanceBeforeWakeInitsOnce) {
    Harness h;
    TestManager* m = nullptr;
    {
        // While the scope is open the new component has not been woken, so Instance has to find it
        // and run Init itself.
        ConstructionScope scope(h.scene());
        m = &h.scene().CreateGameObject("M").AddComponent<TestManager>();
        EXPECT_EQ(TestManager::Instance(), m);  // found before its wake step
        EXPECT_EQ(m->inits, 1);
    }
    EXPECT_EQ(m->inits, 1);  // the wake step does not run Init again
}

TEST(SingletonTest, SecondObjectIgnoredAndQuitForgets) {
    Harness h;
    auto& first = h.scene().CreateGameObject("A").AddComponent<TestManager>();
    auto& second = h.scene().CreateGameObject("B").AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &first);
    EXPECT_EQ(second.inits, 0);
    EXPECT_NE(h.scene().Find("B"), nullptr);  // neither registered nor destroyed
    h.engine().SendApplicationQuit();
    EXPECT_FALSE(TestManager::HasInstance());
    // With first destroyed, the next lookup can only find second, whose Init then runs for the
    // first time.
    h.scene().Destroy(&first.gameObject());
    h.Step();
    EXPECT_EQ(TestManager::Instance(), &second);  // looked up again
    EXPECT_EQ(second.inits, 1);
}

TEST(SignalTest, ListenerWhoseOwnerDiedEarlierInTheSameEmitIsSkipped) {
    struct Case {
        const char* name;
        bool ownerIsComponent;
        bool destroyComponentOnly;
    };
    const Case cases[] = {
        {"object", false, false},
        {"component of a destroyed object", true, false},
        {"destroyed component", true, true},
    };
    for (const auto& c : cases) {
        Harness h;
        struct Ball : Behaviour {};
        Signal<int> turnEnded;
        GameObject& ball = h.scene().CreateGameObject("Ball");
        Ball& b = ball.AddComponent<Ball>();
        std::vector<std::string> got;
        turnEnded.Connect([&](int) {
            got.push_back("board");
            if (c.destroyComponentOnly) {
                h.scene().Destroy(&b);
            } else {
                h.scene().Destroy(&ball);
            }
        });
        // The cast to the shared base lets the conditional pick between two different derived
        // types.
        const Object& owner = c.ownerIsComponent ? static_cast<const Object&>(b) : ball;
        turnEnded.Connect(owner, [&](int) { got.push_back("ball"); });
        turnEnded.Emit(1);
        EXPECT_EQ(got, (std::vector<std::string>{"board"})) << c.name;
        // The owned listener was removed with its owner; the one connected without an owner
        // remains.
        EXPECT_EQ(turnEnded.listenerCount(), 1u) << c.name;
    }
}

TEST(EngineQuitTest, QuitIsDeliveredOnceWhoeverAsks) {
    Harness h;
    struct Counter : Behaviour {
        int quits = 0;
        void OnApplicationQuit() override { ++quits; }
    };
    auto& c = h.scene().CreateGameObject("C").AddComponent<Counter>();
    int commits = 0;
    h.engine().AddHook(EnginePhase::Quit, [&] { ++commits; });
    // Asking only records the wish; delivery is a separate call, so both flags are checked between
    // the two.
    h.engine().RequestQuit();
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_FALSE(h.engine().quitDelivered());
    h.engine().SendApplicationQuit();
    h.engine().SendApplicationQuit();
    EXPECT_EQ(c.quits, 1);
    EXPECT_EQ(commits, 1);
}

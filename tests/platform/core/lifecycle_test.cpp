/*
 * Runs small scenes frame by frame through Harness and compares the order of the lifecycle events
 * with a written-out list. Recorder and Hooked append "name:Event" entries to a vector owned by
 * the test, and their callbacks let a test destroy, reactivate, reparent or reissue objects while
 * the engine is walking them. Waking happens inside the call that creates or activates an object,
 * Start and Update need a Step, and destroyed objects are freed at a frame's end, so the place of
 * each Step decides what a test can see. Further tests cover handles, queries, messages, engine
 * hooks and scaled time.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/testing/harness.h"

namespace {
// Records every lifecycle call as "name:Event".
struct Recorder : Behaviour {
    std::vector<std::string>* out = nullptr;
    std::string label;
    // Runs after "Update" is noted, so whatever it causes stands later in the list. It stays set
    // and runs on each Update; a callback meant to act once needs its own flag.
    std::function<void(Recorder&)> onUpdate;
    Recorder(std::vector<std::string>* o, std::string l) : out(o), label(std::move(l)) {}
    void Note(const char* e) { out->push_back(label + ":" + e); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

using Events = std::vector<std::string>;
}  // namespace

TEST(LifecycleTest, CreatedActiveWakesAtOnceAndStartsNextFrame) {
    Harness h;
    Events ev;
    GameObject& go = h.scene().CreateGameObject("A");
    go.AddComponent<Recorder>(&ev, "a");
    // Checked before any Step: both events come from inside AddComponent.
    EXPECT_EQ(ev, (Events{"a:Awake", "a:OnEnable"}));
    h.Step();
    EXPECT_EQ(ev, (Events{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
}

TEST(LifecycleTest, CreatedInactiveWakesOnFirstActivation) {
    Harness h;
    Events ev;
    GameObject& go = h.scene().CreateGameObject("A", nullptr, false);
    go.AddComponent<Recorder>(&ev, "a");
    h.Step(2);
    // Two whole frames leave no trace: an inactive object is not even woken.
    EXPECT_TRUE(ev.empty());
    go.SetActive(true);
    EXPECT_EQ(ev, (Events{"a:Awake", "a:OnEnable"}));
    h.Step();
    EXPECT_EQ(ev.back(), "a:Update");
    EXPECT_EQ(ev[2], "a:Start");
}

// OnEnable and OnDisable follow the effective state, the object's own flag combined with those of
// its parents, so a flag that changes under an inactive parent fires nothing.
TEST(LifecycleTest, EnableAndDisableFireOncePerRealChange) {
    Harness h;
    Events ev;
    GameObject& parent = h.scene().CreateGameObject("P");
    GameObject& child = h.scene().CreateGameObject("C", &parent);
    child.AddComponent<Recorder>(&ev, "c");
    h.Step();
    ev.clear();

    child.SetActive(false);
    child.SetActive(false);   // no change
    parent.SetActive(false);  // child already inactive: nothing
    EXPECT_EQ(ev, (Events{"c:OnDisable"}));
    ev.clear();
    child.SetActive(true);  // parent still inactive: nothing
    EXPECT_TRUE(ev.empty());
    // The child's own flag was set above, so the parent's activation is what makes it effective
    // and fires the event.
    parent.SetActive(true);
    EXPECT_EQ(ev, (Events{"c:OnEnable"}));  // no second Awake
    ev.clear();
    h.Step();
    EXPECT_EQ(ev, (Events{"c:Update"}));  // no second Start
}

TEST(LifecycleTest, DestroyedInsideOwnUpdate) {
    Harness h;
    Events ev;
    GameObject& go = h.scene().CreateGameObject("A");
    auto& r = go.AddComponent<Recorder>(&ev, "a");
    GameObject& other = h.scene().CreateGameObject("B");
    other.AddComponent<Recorder>(&ev, "b");
    // The object is freed during the Step, after which the reference must not be used; the handle
    // can still be asked.
    Handle<GameObject> handle(&go);
    r.onUpdate = [&](Recorder& self) { self.gameObject().scene().Destroy(&self.gameObject()); };
    h.Step();
    // Disable at once, destroy at the end of the frame; the rest of the frame runs.
    EXPECT_EQ(ev, (Events{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start",
                          "a:Update", "a:OnDisable", "b:Update", "a:OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(h.scene().Find("A"), nullptr);
    h.Step();
    EXPECT_EQ(ev.back(), "b:Update");
}

TEST(LifecycleTest, DestroyDetachesAtOnce) {
    Harness h;
    GameObject& parent = h.scene().CreateGameObject("P");
    GameObject& child = h.scene().CreateGameObject("C", &parent);
    // A second child, so that the count below falls from two to one and not to zero.
    h.scene().CreateGameObject("D", &parent);
    Handle<GameObject> ch(&child);
    h.scene().Destroy(&child);
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(parent.Find("C"), nullptr);
    EXPECT_TRUE(ch);  // memory lives until the end of the frame
    h.Step();
    EXPECT_FALSE(ch);
}

TEST(LifecycleTest, ConstructionScopeWakesAfterFieldsAreSet) {
    Harness h;
    struct Configured : Behaviour {
        int value = 0;
        // Starts at -1 to tell "not woken yet" from "woken before value was set", which would
        // record 0.
        int seenAtAwake = -1;
        void Awake() override { seenAtAwake = value; }
    };
    Configured* c = nullptr;
    {
        // While the scope is open, Awake is held back, so fields assigned after AddComponent are
        // in place when it runs at the closing brace.
        ConstructionScope scope(h.scene());
        GameObject& go = h.scene().CreateGameObject("A");
        c = &go.AddComponent<Configured>();
        c->value = 7;
        EXPECT_EQ(c->seenAtAwake, -1);
    }
    EXPECT_EQ(c->seenAtAwake, 7);
}

TEST(LifecycleTest, StartWaitsForEnable) {
    Harness h;
    Events ev;
    GameObject& go = h.scene().CreateGameObject("A");
    auto& r = go.AddComponent<Recorder>(&ev, "a");
    // Waking has already happened in AddComponent, so this fires OnDisable at once, while Start
    // stays pending through the two frames below.
    r.SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(ev, (Events{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    r.SetEnabled(true);
    h.Step();
    EXPECT_EQ(
        ev, (Events{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start", "a:Update"}));
}

TEST(LifecycleTest, ObjectsCreatedDuringUpdateFirstRunNextFrame) {
    Harness h;
    Events ev;
    GameObject& go = h.scene().CreateGameObject("A");
    auto& r = go.AddComponent<Recorder>(&ev, "a");
    // The callback runs on each Update; without the flag the second frame would create another B
    // and add its events to the list.
    bool made = false;
    r.onUpdate = [&](Recorder& self) {
        if (made) return;
        made = true;
        self.gameObject().scene().CreateGameObject("B").AddComponent<Recorder>(&ev, "b");
    };
    h.Step();
    EXPECT_EQ(ev.back(), "b:OnEnable");
    h.Step();
    // B's Start precedes a's second Update because the starts that are due run before the updates
    // of the frame.
    EXPECT_EQ(ev, (Events{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "b:Awake", "b:OnEnable",
                          "b:Start", "a:Update", "b:Update"}));
}

TEST(QueryTest, PathsChildrenAndParents) {
    Harness h;
    struct Marker : Behaviour {};
    GameObject& canvas = h.scene().CreateGameObject("Canvas");
    GameObject& lobby = h.scene().CreateGameObject("Lobby", &canvas);
    h.scene().CreateGameObject("Button", &lobby);  // a first one without the marker
    GameObject& button = h.scene().CreateGameObject("Button", &lobby, false);
    auto& m = button.AddComponent<Marker>();
    // Two buttons share this path; Find gives the first in sibling order, the one without the
    // marker.
    EXPECT_EQ(h.scene().Find("Canvas/Lobby/Button"), lobby.GetChild(0));
    EXPECT_EQ(button.Path(), "Canvas/Lobby/Button");
    EXPECT_EQ(canvas.GetComponentInChildren<Marker>(), nullptr);  // inactive
    EXPECT_EQ(canvas.GetComponentInChildren<Marker>(true), &m);
    // The search begins at the object itself and finds the marker although the object is inactive,
    // unlike the two searches that need true for that.
    EXPECT_EQ(button.GetComponentInParent<Marker>(), &m);
    EXPECT_EQ(h.scene().FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(h.scene().FindObjectOfType<Marker>(true), &m);
    button.SetSiblingIndex(0);
    EXPECT_EQ(lobby.GetChild(0), &button);
}

TEST(QueryTest, SendMessageUpwardsReachesAncestorsAndNeedsNoReceiver) {
    Harness h;
    struct Receiver : Behaviour, MessageReceiver {
        std::vector<std::string> got;
        // The payload must hold exactly an int, as the 3 sent below does; any_cast throws on
        // another type.
        bool OnMessage(std::string_view m, const std::any& p) override {
            got.push_back(std::string(m) + "=" + std::to_string(std::any_cast<int>(p)));
            return true;
        }
    };
    GameObject& root = h.scene().CreateGameObject("Root");
    auto& rr = root.AddComponent<Receiver>();
    GameObject& leaf =
        h.scene().CreateGameObject("Leaf", &h.scene().CreateGameObject("Mid", &root));
    // Neither Leaf nor Mid has a receiver, so the message passes through both up to Root. The
    // result tells whether a receiver took it.
    EXPECT_TRUE(leaf.SendMessageUpwards("OnDropped", 3));
    EXPECT_EQ(rr.got, (std::vector<std::string>{"OnDropped=3"}));
    GameObject& lonely = h.scene().CreateGameObject("Lonely");
    EXPECT_FALSE(lonely.SendMessageUpwards("Anything", 1));
}

TEST(HandleTest, DestroyedAndReissuedHandlesResolveToNull) {
    Harness h;
    GameObject& a = h.scene().CreateGameObject("A");
    Handle<GameObject> old(&a);
    // The object lives on at the same address, but handles taken earlier now resolve to null; one
    // made afterwards works.
    h.scene().ReissueHandles(a);
    EXPECT_FALSE(old);
    Handle<GameObject> fresh(&a);
    EXPECT_EQ(fresh.Get(), &a);
    h.scene().Destroy(&a);
    h.Step();
    EXPECT_FALSE(fresh);
    // The slot is reused by a new object; the old handle stays dead.
    GameObject& b = h.scene().CreateGameObject("B");
    EXPECT_FALSE(fresh);
    EXPECT_EQ(Handle<GameObject>(&b).Get(), &b);
}

namespace {
// Looks at a handle during the frame's late step.
struct Watcher : Behaviour {
    std::function<void()> onLate;
    void LateUpdate() override {
        if (onLate) onLate();
    }
};
}  // namespace

TEST(HandleTest, ObjectDestroyedThisFrameIsNotLiveButLastsToTheFrameEnd) {
    Harness h;
    Events ev;
    GameObject& a = h.scene().CreateGameObject("A");
    GameObject& child = h.scene().CreateGameObject("Child", &a);
    Recorder& onChild = child.AddComponent<Recorder>(&ev, "c");
    Handle<GameObject> ha(&a), hc(&child);
    Handle<Recorder> hr(&onChild);
    EXPECT_EQ(ha.Live(), &a);
    EXPECT_TRUE(IsLive(ha.id()));
    // Between frames: it goes at the end of the next frame.
    h.scene().Destroy(&a);
    EXPECT_EQ(ha.Get(), &a);
    EXPECT_EQ(hc.Get(), &child);
    EXPECT_EQ(hr.Get(), &onChild);
    // Get answers for as long as the memory exists, while Live gives null from the moment of
    // Destroy. That holds for the child and for its component too, though only the root was passed
    // to Destroy.
    EXPECT_EQ(ha.Live(), nullptr);
    EXPECT_EQ(hc.Live(), nullptr);
    EXPECT_EQ(hr.Live(), nullptr);
    EXPECT_FALSE(IsLive(ha.id()));
    EXPECT_FALSE(IsLive(hr));
    EXPECT_TRUE(a.destroyed());
    EXPECT_TRUE(onChild.destroyed());
    h.Step();
    EXPECT_EQ(ha.Get(), nullptr);
    EXPECT_EQ(hr.Get(), nullptr);
    EXPECT_FALSE(IsLive(ha.id()));

    // Inside a frame: a later step of the same frame still reaches it by Get.
    GameObject& b = h.scene().CreateGameObject("B");
    Handle<GameObject> hb(&b);
    Recorder& killer = h.scene().CreateGameObject("Killer").AddComponent<Recorder>(&ev, "k");
    // Runs in both frames below. In the second one Live gives null, so Destroy has to accept a
    // null pointer.
    killer.onUpdate = [&](Recorder&) { h.scene().Destroy(hb.Live()); };
    // Limits the checks to the first late step, in the frame that destroys b; one frame later Get
    // gives null and the first check would fail. The flag also proves that the callback ran.
    bool seen = false;
    h.scene().CreateGameObject("Watcher").AddComponent<Watcher>().onLate = [&] {
        if (seen) return;
        seen = true;
        EXPECT_EQ(hb.Get(), &b);
        EXPECT_EQ(hb.Live(), nullptr);
    };
    h.Step(2);  // Start, then the Update that destroys
    EXPECT_TRUE(seen);
    EXPECT_EQ(hb.Get(), nullptr);
}

TEST(HandleTest, ComponentDestroyedAloneIsNotLiveButLastsToTheFrameEnd) {
    Harness h;
    GameObject& a = h.scene().CreateGameObject("A");
    Events ev;
    Recorder& r = a.AddComponent<Recorder>(&ev, "r");
    Handle<Recorder> hr(&r);
    Handle<GameObject> ha(&a);
    // Destroying a component takes it alone: its handle stops being live while the handle of its
    // object stays live.
    h.scene().Destroy(&r);
    EXPECT_EQ(hr.Get(), &r);
    EXPECT_EQ(hr.Live(), nullptr);
    EXPECT_FALSE(IsLive(hr.id()));
    EXPECT_EQ(ha.Live(), &a) << "its object stays";
    EXPECT_TRUE(IsLive(ha));
    h.Step();
    EXPECT_EQ(hr.Get(), nullptr);
    EXPECT_EQ(ha.Live(), &a);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(ev.back(), "r:OnDestroy");
}

// Expected steps are frames / fps * scale / 0.02. For the x4 case that is 30 / 60 * 4 / 0.02 =
// 100, a little over three steps a frame and so below the cap of 8. The one-second frame would
// need 50 steps and is cut to 8.
TEST(TimeTest, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        int frames;
        int fps;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0f, 60, 60, 50},   // one second
        {2.0f, 60, 60, 100},  // two seconds of scaled time
        {0.0f, 60, 60, 0},    // paused
        {4.0f, 30, 60, 100},  // half a second at x4
        {1.0f, 1, 1, 8},      // a one-second frame is capped at 8 steps
    };
    for (const auto& c : cases) {
        Harness h;
        struct Counter : Behaviour {
            int n = 0;
            void FixedUpdate() override {
                ++n;
                // Inside a fixed step deltaTime gives the length of the step, not that of the
                // frame.
                EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
            }
        };
        auto& counter = h.scene().CreateGameObject("C").AddComponent<Counter>();
        h.Step();  // Start runs before the first fixed step counts
        counter.n = 0;
        h.SetFrameRate(c.fps);
        Time::SetTimeScale(c.scale);
        h.Step(c.frames);
        EXPECT_EQ(counter.n, c.expectedSteps) << "scale " << c.scale << " frames " << c.frames;
    }
}

TEST(TimeTest, DeltaTimesAndScale) {
    Harness h;
    h.Step();
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60.0f, 1e-6f);
    Time::SetTimeScale(0.0f);
    h.Step();
    // Scaled time stands still at scale 0, while the unscaled delta keeps the full frame length.
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
    // Moves real time by a second without running a frame. Real time is then 1 + 2/60 from the two
    // steps, while scaled time holds 1/60 from the first, since the second ran at scale 0.
    h.Advance(1.0);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f + 2.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(Time::time(), 1.0f / 60.0f, 1e-6f);
}

namespace {
// Records like Recorder and runs a hook inside one of its handlers.
struct Hooked : Behaviour {
    Events* out = nullptr;
    std::string label;
    // onEnable and onDisable fire once and are then cleared; onAwake and onDestroy stay set.
    std::function<void(Hooked&)> onEnable, onDisable, onAwake, onDestroy;
    Hooked(Events* o, std::string l) : out(o), label(std::move(l)) {}
    void Note(const char* e) { out->push_back(label + ":" + e); }
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Note("OnEnable");
        // The callback is taken out before it is called. It can then cause another OnEnable
        // without running itself again, and it may set a new callback without overwriting the
        // function being executed.
        if (auto f = std::exchange(onEnable, nullptr)) f(*this);
    }
    void OnDisable() override {
        Note("OnDisable");
        // Taken out first as well: a callback that reactivates its object would otherwise run
        // again on the next deactivation.
        if (auto f = std::exchange(onDisable, nullptr)) f(*this);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};
}  // namespace

TEST(LifecycleTest, ComponentDestroyedByASiblingHandlerSkipsNoOne) {
    // A handler that destroys a component listed before the next one must not
    // make the walk skip it, on the way up or down.
    struct Case {
        const char* name;
        bool activating;
        Events expected;
    };
    const Case cases[] = {
        {"enable", true, {"a:OnEnable", "a:OnDisable", "b:OnEnable", "c:OnEnable"}},
        {"disable", false, {"a:OnDisable", "b:OnDisable", "c:OnDisable"}},
    };
    for (const auto& c : cases) {
        Harness h;
        Events ev;
        // The enable case starts inactive, so that SetActive below gives all three components
        // their first OnEnable.
        GameObject& go = h.scene().CreateGameObject("A", nullptr, !c.activating);
        auto& a = go.AddComponent<Hooked>(&ev, "a");
        go.AddComponent<Hooked>(&ev, "b");
        go.AddComponent<Hooked>(&ev, "c");
        if (!c.activating) h.Step();
        ev.clear();
        // In the enable case destroying itself disables a at once, hence the a:OnDisable before
        // b's turn. In the disable case a is already being disabled and gets no second event.
        auto destroySelf = [&h](Hooked& self) { h.scene().Destroy(&self); };
        a.onAwake = nullptr;
        (c.activating ? a.onEnable : a.onDisable) = destroySelf;
        go.SetActive(c.activating);
        // The enable case also wakes the components; those entries are dropped so that the list
        // shows the enable and disable order alone.
        std::erase_if(ev, [](const std::string& e) { return e.ends_with("Awake"); });
        EXPECT_EQ(ev, c.expected) << c.name;
    }
}

TEST(LifecycleTest, ReactivatedFromOnDisableLeavesTheOthersEnabled) {
    Harness h;
    Events ev;
    GameObject& go = h.scene().CreateGameObject("A");
    auto& a = go.AddComponent<Hooked>(&ev, "a");
    auto& b = go.AddComponent<Hooked>(&ev, "b");
    GameObject& child = h.scene().CreateGameObject("C", &go);
    child.AddComponent<Hooked>(&ev, "c");
    h.Step();
    ev.clear();
    // Undoes the change while the deactivation is still walking. The walk has to notice this and
    // stop, or b and the child would be disabled under an active object.
    a.onDisable = [](Hooked& self) { self.gameObject().SetActive(true); };
    go.SetActive(false);
    // a's change was undone at once; b and the child never saw one.
    EXPECT_EQ(ev, (Events{"a:OnDisable", "a:OnEnable"}));
    EXPECT_TRUE(go.activeInHierarchy());
    EXPECT_TRUE(child.activeInHierarchy());
    ev.clear();
    // The callback was used up the first time, so this deactivation runs through to the child.
    go.SetActive(false);
    EXPECT_EQ(ev, (Events{"a:OnDisable", "b:OnDisable", "c:OnDisable"}));
    (void)b;
}

TEST(LifecycleTest, InstantiateInsideAwakeOfABuiltObject) {
    Harness h;
    Events ev;
    // The template builds its object under the given parent and returns it; each Instantiate by
    // this name runs it.
    h.scene().RegisterTemplate("Spark", [&ev](Scene& s, GameObject* parent) -> GameObject& {
        GameObject& go = s.CreateGameObject("Spark", parent);
        go.AddComponent<Hooked>(&ev, "x");
        return go;
    });
    {
        // Holding back Awake gives the test time to set onAwake, which would come too late if
        // AddComponent woke the component itself.
        ConstructionScope scope(h.scene());
        auto& a = h.scene().CreateGameObject("A").AddComponent<Hooked>(&ev, "a");
        a.onAwake = [&ev](Hooked& self) {
            self.gameObject().scene().Instantiate("Spark");
            ev.push_back("a:Awake done");
        };
        h.scene().CreateGameObject("B").AddComponent<Hooked>(&ev, "b");
    }
    // The spark wakes inside the call that made it; a's OnEnable waits for
    // its Awake to end, and b wakes after a, as built.
    EXPECT_EQ(ev, (Events{"a:Awake", "x:Awake", "x:OnEnable", "a:Awake done", "a:OnEnable",
                          "b:Awake", "b:OnEnable"}));
}

TEST(LifecycleTest, NothingStartedWhileDyingOutlivesTheComponent) {
    // Routines started from the disable handlers of a component being
    // destroyed must not survive it: they would resume on freed memory.
    Harness h;
    struct Fader : Behaviour {
        int* ticks = nullptr;
        Routine Fade() {
            for (;;) {
                co_await NextFrame();
                ++*ticks;  // reads this component
            }
        }
        // Destroy disables the component first, so this starts a routine on an object that is
        // already on its way out.
        void OnDisable() override { StartRoutine(Fade()); }
    };
    GameObject& go = h.scene().CreateGameObject("A");
    int ticks = 0;
    auto& fader = go.AddComponent<Fader>();
    fader.ticks = &ticks;
    h.Step();
    h.scene().Destroy(&fader);
    // Several frames, so that a routine that had survived would be resumed and counted.
    h.Step(3);
    EXPECT_EQ(ticks, 0);
    // A zero tick count alone could mean a routine that is parked; this shows that none is left.
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST(LifecycleTest, DestroyedObjectCannotBeBroughtBackByItsDisableHandler) {
    Harness h;
    Events ev;
    struct Stubborn : Hooked {
        using Hooked::Hooked;
        int ticks = 0;
        Routine Tick() {
            for (;;) {
                co_await NextFrame();
                ++ticks;  // reads this component
            }
        }
    };
    GameObject& go = h.scene().CreateGameObject("A");
    auto& a = go.AddComponent<Stubborn>(&ev, "a");
    h.Step();
    ev.clear();
    // Tries a revival in two stages: reactivate the object from OnDisable, then start a routine
    // from the OnEnable that would follow.
    a.onDisable = [](Hooked& self) {
        self.onEnable = [](Hooked& again) {
            // The cast holds because this callback is set on a component created as Stubborn.
            auto& s = static_cast<Stubborn&>(again);
            s.StartRoutine(s.Tick());
        };
        self.gameObject().SetActive(true);
    };
    h.scene().Destroy(&go);
    h.Step(3);
    // There is no a:OnEnable: activating an object under destruction fires nothing, so the routine
    // is not started either.
    EXPECT_EQ(ev, (Events{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST(LifecycleTest, DestroyFromTheDisableHandlerOfAChildBeingDestroyed) {
    // Destroy(P) runs the child's OnDisable, which destroys something else of
    // the same tree; every component disables and is destroyed exactly once.
    struct Case {
        const char* name;
        const char* victim;
    };
    const Case cases[] = {{"the parent again", "G/P"},
                          {"the grandparent", "G"},
                          {"itself", "G/P/C"},
                          {"a later sibling", "G/P/D"}};
    for (const auto& c : cases) {
        Harness h;
        Events ev;
        GameObject& g = h.scene().CreateGameObject("G");
        GameObject& p = h.scene().CreateGameObject("P", &g);
        GameObject& child = h.scene().CreateGameObject("C", &p);
        GameObject& d = h.scene().CreateGameObject("D", &p);
        g.AddComponent<Hooked>(&ev, "g");
        p.AddComponent<Hooked>(&ev, "p");
        auto& ch = child.AddComponent<Hooked>(&ev, "c");
        d.AddComponent<Hooked>(&ev, "d");
        // Looked up while the tree is whole, as the handler below runs when part of it is already
        // detached.
        GameObject* victim = h.scene().Find(c.victim);
        ch.onDisable = [&h, victim](Hooked&) { h.scene().Destroy(victim); };
        h.Step();
        ev.clear();
        h.scene().Destroy(&p);
        h.Step();
        // P, C and D go in each case, because P is destroyed whichever victim the handler picks.
        // G's events depend on the case, so G is checked separately below.
        for (const char* label : {"p", "c", "d"}) {
            for (const char* what : {":OnDisable", ":OnDestroy"}) {
                EXPECT_EQ(std::count(ev.begin(), ev.end(), std::string(label) + what), 1)
                    << c.name << " " << label << what;
            }
        }
        // G is gone exactly when it was the victim; destroying P or something under it leaves G in
        // place.
        EXPECT_EQ(h.scene().Find("G") == nullptr, victim == &g) << c.name;
    }
}

TEST(LifecycleTest, OnDestroyAddingToTheDyingTree) {
    // OnDestroy handlers that add components, or pull live objects into the
    // dying tree, grow the lists the flush walks.
    Harness h;
    Events ev;
    GameObject& go = h.scene().CreateGameObject("A");
    auto& a = go.AddComponent<Hooked>(&ev, "a");
    go.AddComponent<Hooked>(&ev, "b");
    GameObject& kid = h.scene().CreateGameObject("K", &go);
    auto& k = kid.AddComponent<Hooked>(&ev, "k");
    h.scene().CreateGameObject("L", &go).AddComponent<Hooked>(&ev, "l");
    // These three begin as roots outside the tree and are pulled in by k's OnDestroy.
    for (const char* name : {"S1", "S2", "S3"})
        h.scene().CreateGameObject(name).AddComponent<Hooked>(&ev, name);
    a.onDestroy = [](Hooked& self) {
        // Adds to the component list of the object whose components are being destroyed. A
        // reference or iterator held into that list could dangle once it grows, and b, listed
        // after a, would be lost.
        for (int i = 0; i < 4; ++i) self.gameObject().AddComponent<Behaviour>();
    };
    k.onDestroy = [&](Hooked&) {
        // Adds three children to the object whose children are being walked, for the same reason
        // one level up.
        for (const char* name : {"S1", "S2", "S3"}) h.scene().Find(name)->SetParent(&go);
    };
    h.scene().Destroy(&go);
    h.Step();
    for (const char* label : {"a", "b", "k", "l", "S1", "S2", "S3"}) {
        // Exactly one each: none skipped when the lists grow, none visited twice. The adopted
        // objects count too, as they die with the tree.
        EXPECT_EQ(std::count(ev.begin(), ev.end(), std::string(label) + ":OnDestroy"), 1) << label;
    }
    EXPECT_EQ(h.scene().roots().size(), 0u);
}

TEST(EngineTest, HookSendingPauseWhileAnotherHookIsRemoved) {
    // A pause sent from inside a hook runs the commit hooks nested; the hook
    // list must not be compacted under the outer walk.
    Harness h;
    Engine& e = h.engine();
    std::vector<std::string> ran;
    Engine::HookId gone = e.AddHook(EnginePhase::Commit, [&] { ran.push_back("gone"); });
    e.AddHook(EnginePhase::Pump, [&] {
        ran.push_back("pausing");
        // Removal comes before the pause, so the nested commit walk meets a hook that is already
        // removed and must pass over it.
        e.RemoveHook(gone);
        e.SendApplicationPause(true);
    });
    e.AddHook(EnginePhase::Pump, [&] { ran.push_back("second"); });
    e.AddHook(EnginePhase::Pump, [&] { ran.push_back("third"); });
    h.Step();
    // "gone" is missing, and the two later pump hooks each ran once, so the outer walk kept its
    // place.
    EXPECT_EQ(ran, (std::vector<std::string>{"pausing", "second", "third"}));
}

TEST(TimeTest, ScaleThatIsNotANumberStopsTimeAndLeavesItWhole) {
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
        Harness h;
        struct Counter : Behaviour {
            int n = 0;
            void FixedUpdate() override { ++n; }
        };
        auto& counter = h.scene().CreateGameObject("C").AddComponent<Counter>();
        h.Step();
        Time::SetTimeScale(bad);
        // Each of the three values ends up as 0, which stops time like a pause.
        EXPECT_EQ(Time::timeScale(), 0.0f) << bad;
        h.Step();
        EXPECT_EQ(Time::deltaTime(), 0.0f) << bad;
        // Read while time is stopped. Had a NaN or an infinity reached the running total, no later
        // addition could repair it, and the difference below would fail.
        const float before = Time::time();
        Time::SetTimeScale(1.0f);
        counter.n = 0;
        h.Step(60);
        // One second at 0.02 a step gives 50: nothing is left over from the bad scale.
        EXPECT_EQ(counter.n, 50) << bad;
        EXPECT_NEAR(Time::time() - before, 1.0f, 1e-4f) << bad;
    }
}

TEST(LifecycleTest, CreatedBeforeTheStartPhaseStartsTheFrameAfter) {
    // A popup shown from the pump (a click) or from a fixed step is created
    // during a phase of this frame: its Start and Update belong to the next.
    struct Case {
        const char* name;
        bool fromFixedStep;
    };
    for (const Case& c : {Case{"pump", false}, Case{"fixed step", true}}) {
        Harness h;
        Events ev;
        auto show = [&] {
            // show is called again in later frames; the lookup keeps it to one popup.
            if (h.scene().Find("Popup")) return;
            h.scene().CreateGameObject("Popup").AddComponent<Recorder>(&ev, "p");
        };
        struct Ticker : Behaviour {
            std::function<void()> fixed;
            void FixedUpdate() override { fixed(); }
        };
        h.Step();
        if (c.fromFixedStep) {
            // Set before any Step, because calling an empty std::function from FixedUpdate would
            // throw.
            h.scene().CreateGameObject("T").AddComponent<Ticker>().fixed = show;
            h.Step();  // the ticker starts
        } else {
            h.engine().AddHook(EnginePhase::Pump, show);
        }
        // A frame of 1/60 s is shorter than the 0.02 s fixed step, so not every frame runs one.
        // The fixed-step case relies on the time left over from the frames before to bring one due
        // here.
        h.Step();
        EXPECT_EQ(ev, (Events{"p:Awake", "p:OnEnable"})) << c.name;
        h.Step();
        EXPECT_EQ(ev, (Events{"p:Awake", "p:OnEnable", "p:Start", "p:Update"})) << c.name;
    }
}

TEST(LifecycleTest, ObjectParentedUnderADestroyedOneGoesWithIt) {
    // Whenever it happens (in the frame, or from an OnDestroy after the new
    // parent's part of the tree has had theirs), it is destroyed with the
    // tree: it disables and gets its OnDestroy.
    for (bool fromOnDestroy : {false, true}) {
        Harness h;
        Events ev;
        GameObject& p = h.scene().CreateGameObject("P");
        GameObject& a = h.scene().CreateGameObject("A", &p);
        a.AddComponent<Hooked>(&ev, "a");
        // Created after A, so its OnDestroy comes when A has had its own; attaching x to A from
        // there is the late case.
        auto& b = h.scene().CreateGameObject("B", &p).AddComponent<Hooked>(&ev, "b");
        GameObject& x = h.scene().CreateGameObject("X");
        x.AddComponent<Hooked>(&ev, "x");
        h.Step();
        ev.clear();
        h.scene().Destroy(&p);
        if (fromOnDestroy) {
            b.onDestroy = [&](Hooked&) { x.SetParent(&a); };
        } else {
            x.SetParent(&a);
            // Joining a destroyed parent marks the object as destroyed at once, without waiting
            // for the end of the frame.
            EXPECT_TRUE(x.destroyed());
        }
        h.Step();
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "x:OnDisable"), 1) << fromOnDestroy;
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "x:OnDestroy"), 1) << fromOnDestroy;
        // x was a root of its own, so an empty list shows that it went with P and was not left
        // behind.
        EXPECT_EQ(h.scene().roots().size(), 0u) << fromOnDestroy;
    }
}

TEST(LifecycleTest, OnDestroyReorderingItsSiblings) {
    Harness h;
    Events ev;
    GameObject& p = h.scene().CreateGameObject("P");
    auto& a = h.scene().CreateGameObject("A", &p).AddComponent<Hooked>(&ev, "a");
    h.scene().CreateGameObject("B", &p).AddComponent<Hooked>(&ev, "b");
    h.scene().CreateGameObject("C", &p).AddComponent<Hooked>(&ev, "c");
    // Turns the order A, B, C into B, C, A during the walk. A plain index would go on to slot 1,
    // find C there, miss B and then meet A again; the counts of one catch both mistakes.
    a.onDestroy = [](Hooked& self) { self.gameObject().SetAsLastSibling(); };
    h.scene().Destroy(&p);
    h.Step();
    for (const char* label : {"a", "b", "c"}) {
        EXPECT_EQ(std::count(ev.begin(), ev.end(), std::string(label) + ":OnDestroy"), 1) << label;
    }
}

TEST(LifecycleTest, HandlesReissuedDuringADeactivationLeaveNoChildBehind) {
    // A pool may hand out fresh handles for an inactive tree from a disable
    // handler; the deactivation under way must still reach every child.
    Harness h;
    Events ev;
    GameObject& p = h.scene().CreateGameObject("P");
    auto& c = h.scene().CreateGameObject("C", &p).AddComponent<Hooked>(&ev, "c");
    GameObject& d = h.scene().CreateGameObject("D", &p);
    d.AddComponent<Hooked>(&ev, "d");
    // Runs between C and D. A walk that remembered D by its old handle would now get null and
    // leave D active.
    c.onDisable = [&](Hooked&) { h.scene().ReissueHandles(p); };
    h.Step();
    ev.clear();
    p.SetActive(false);
    EXPECT_EQ(ev, (Events{"c:OnDisable", "d:OnDisable"}));
    EXPECT_FALSE(d.activeInHierarchy());
}

TEST(LifecycleTest, RoutinesStopWithTheirObjectAfterItsHandlesWereReissued) {
    // Handles reissued part-way through a deactivation (from a disable
    // handler above) must not let the routines further down escape it.
    Harness h;
    Events ev;
    GameObject& p = h.scene().CreateGameObject("P");
    auto& b = h.scene().CreateGameObject("B", &p).AddComponent<Hooked>(&ev, "b");
    auto& c = h.scene().CreateGameObject("C", &p).AddComponent<Hooked>(&ev, "c");
    int ticks = 0;
    // The captures live in the lambda object and not in the coroutine's frame, so ticking has to
    // be a named variable that exists for as long as the routine can resume.
    auto ticking = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    c.StartRoutine(ticking());
    // B comes before C, so the handles have changed by the time the deactivation reaches C and its
    // routine.
    b.onDisable = [&](Hooked&) { h.scene().ReissueHandles(p); };
    h.Step();
    p.SetActive(false);
    h.Step(2);
    // The one tick is from the Step before the deactivation; two more frames add none.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST(LifecycleTest, InstanceReissuedByAnEarlierStartKeepsItsOwnStart) {
    // A pool reusing an instance from a Start handler: the instance was shown
    // and put back before its first Start, so its Start is due in the same
    // walk and must follow it to its new handle.
    Harness h;
    Events ev;
    struct Spawner : Behaviour {
        std::function<void()> onStart;
        void Start() override { onStart(); }
    };
    // Created before the ball, so its Start runs first and can change the ball while the ball's
    // own Start is still waiting in the same walk.
    auto& spawner = h.scene().CreateGameObject("Board").AddComponent<Spawner>();
    GameObject& ball = h.scene().CreateGameObject("Ball");
    ball.AddComponent<Recorder>(&ev, "ball");
    ball.SetActive(false);  // put back before its Start
    spawner.onStart = [&] {
        // Reissued while inactive, then shown: the pending Start was recorded under the old
        // handle, which no longer resolves.
        h.scene().ReissueHandles(ball);
        ball.SetActive(true);
    };
    h.Step(2);
    // Exactly one: the Start is neither lost with the old handle nor queued a second time by the
    // new activation.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "ball:Start"), 1);
    EXPECT_EQ(ev.back(), "ball:Update");
}

/*
 * Drives object pools through their public calls and checks what happens to the pooled objects in
 * the scene. A small Ball template with a Glow child carries recorders that append their lifecycle
 * calls to one shared list, and tests that need them empty that list before the calls they
 * examine. A test builds a harness, registers its templates, creates a pool, then spawns, steps
 * frames and despawns while comparing events, parents and counts. The list outlives the harness,
 * so a test that reads it must clear it first. Templates must be registered before they are
 * spawned or preloaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/pool/object_pool.h"
#include "platform/testing/harness.h"

namespace {
std::vector<std::string> g_events;

// Records its lifecycle as "<object>.<event>".
struct Recorder : Behaviour {
    // Advanced by the counting routine in the despawn test; the lifecycle handlers leave it alone.
    int frames = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override {
        // The parent's name shows whether the object was disabled before or after it was moved. An
        // object with no parent gets an empty suffix, as in "Ball.OnDisable:".
        Note("OnDisable:" + (gameObject().parent() ? gameObject().parent()->name() : ""));
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { g_events.push_back(name() + "." + what); }
};

// Ball with a child Glow, both recording.
void RegisterBall(Scene& scene, const std::string& name = "Ball") {
    // The name is captured by value because the factory runs on later spawns, when the argument
    // passed here may be gone.
    scene.RegisterTemplate(name, [name](Scene& s, GameObject* parent) -> GameObject& {
        GameObject& ball = s.CreateGameObject(name, parent);
        ball.AddComponent<Recorder>();
        s.CreateGameObject("Glow", &ball).AddComponent<Recorder>();
        return ball;
    });
}

std::vector<std::string> TakeEvents() {
    // Returns the events so far and leaves the list empty, so a following call sees just what
    // happened in between.
    return std::exchange(g_events, {});
}

using Events = std::vector<std::string>;
}  // namespace

TEST(PoolTest, FreshPreloadedAndReusedInstancesRunTheRightHandlers) {
    struct Case {
        const char* name;
        int preload;
        bool reuse;  // spawn, start, despawn first
        Events onSpawn;
        Events nextFrame;
    };
    // The order is depth first: Ball gets both Awake and OnEnable before its child gets either,
    // while the Start calls come in a later step.
    const Events wake{"Ball.Awake", "Ball.OnEnable", "Glow.Awake", "Glow.OnEnable"};
    const Events start{"Ball.Start", "Glow.Start"};
    const Case cases[] = {
        {"instantiated", 0, false, wake, start},
        {"preloaded", 2, false, wake, start},  // asleep in the pool until now
        {"reused", 0, true, {"Ball.OnEnable", "Glow.OnEnable"}, {}},
    };
    for (const auto& c : cases) {
        Harness h;
        // Drops whatever an earlier case or test left in the shared list.
        g_events.clear();
        RegisterBall(h.scene());
        GameObject& field = h.scene().CreateGameObject("Field");
        ObjectPool& pool = PoolManager::CreatePool("Battle", "Ball", c.preload);
        EXPECT_EQ(pool.freeCount("Ball"), static_cast<size_t>(c.preload)) << c.name;
        // Preloading two Balls must record nothing, not even Awake; those handlers wait for the
        // spawn.
        EXPECT_EQ(TakeEvents(), Events{}) << c.name;
        GameObject* first = nullptr;
        if (c.reuse) {
            first = pool.Spawn("Ball", &field);
            h.Step();
            pool.Despawn(*first);
            // Discards the first life's wake, start and disable events, so the next spawn is
            // judged alone.
            TakeEvents();
        }
        GameObject* ball = pool.Spawn("Ball", &field);
        ASSERT_NE(ball, nullptr) << c.name;
        if (c.reuse) {
            // The same address proves that the pool handed back the despawned instance instead of
            // building another.
            EXPECT_EQ(ball, first) << c.name;
        }
        EXPECT_EQ(ball->parent(), &field) << c.name;
        EXPECT_TRUE(ball->activeInHierarchy()) << c.name;
        EXPECT_TRUE(pool.IsSpawned(*ball)) << c.name;
        // Read before any step, so these handlers must have run inside Spawn itself.
        EXPECT_EQ(TakeEvents(), c.onSpawn) << c.name;
        // Two frames rather than one, so a Start that ran again in the second frame would show up.
        // A reused Ball already started in its first life and must record nothing here.
        h.Step(2);
        EXPECT_EQ(TakeEvents(), c.nextFrame) << c.name;
    }
}

TEST(PoolTest, DespawnDisablesInPlaceStopsRoutinesAndKeepsItAsleep) {
    Harness h;
    g_events.clear();
    RegisterBall(h.scene());
    GameObject& field = h.scene().CreateGameObject("Field");
    // Sits outside the ball, so the routine it hosts keeps its host when the ball is disabled.
    auto& watcher = h.scene().CreateGameObject("Watcher").AddComponent<Recorder>();
    ObjectPool& pool = PoolManager::CreatePool("Battle");
    GameObject* ball = pool.Spawn("Ball", &field);
    auto* rec = ball->GetComponent<Recorder>();
    auto* glow = ball->Find("Glow")->GetComponent<Recorder>();
    // The recorder is a parameter, so the coroutine frame keeps its own copy of the pointer; a
    // capture would live in the lambda object instead.
    auto count = [](Recorder* r) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++r->frames;
        }
    };
    RoutineHandle own = rec->StartRoutine(count(rec));
    glow->StartRoutine(count(glow));
    // Starts true so that the later check for false can pass only if the waiting routine was
    // resumed and its co_await gave false, the result for a stopped routine.
    bool released = true;
    auto wait = [&]() -> Routine { released = co_await own; };
    watcher.StartRoutine(wait());
    h.Step(3);
    EXPECT_EQ(rec->frames, 3);
    TakeEvents();

    pool.Despawn(*ball);
    // Disabled while still under the field, then moved to the holder.
    EXPECT_EQ(TakeEvents(), (Events{"Ball.OnDisable:Field", "Glow.OnDisable:Ball"}));
    EXPECT_EQ(ball->parent(), &pool.holder());
    // The ball's own flag is cleared, so its sleep does not depend on the holder being inactive.
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FALSE(pool.IsSpawned(*ball));
    EXPECT_EQ(pool.freeCount("Ball"), 1u);
    EXPECT_EQ(field.childCount(), 0u);
    // The counts stood at 3 before the despawn; with either routine still running, five more
    // frames would take it to 8.
    h.Step(5);
    EXPECT_EQ(rec->frames, 3);
    EXPECT_EQ(glow->frames, 3);
    EXPECT_FALSE(released);  // the waiting routine was let go, not left hanging

    // Stopped for good: a new life does not resume the old routines.
    EXPECT_EQ(pool.Spawn("Ball", &field), ball);
    h.Step(5);
    EXPECT_EQ(rec->frames, 3);
    EXPECT_EQ(glow->frames, 3);
}

// A reused instance keeps its address but gets a new identity. The change comes at the next spawn,
// not at the despawn, and covers components and children too.
TEST(PoolTest, OldHandlesToAReusedInstanceResolveToNull) {
    Harness h;
    RegisterBall(h.scene());
    ObjectPool& pool = PoolManager::CreatePool("Battle");
    GameObject* ball = pool.Spawn("Ball");
    Handle<GameObject> oldBall(ball);
    Handle<Recorder> oldRecorder(ball->GetComponent<Recorder>());
    Handle<GameObject> oldGlow(ball->Find("Glow"));
    h.Step();
    pool.Despawn(*ball);
    // In the pool it is still the same life.
    EXPECT_EQ(oldBall.Get(), ball);
    EXPECT_TRUE(oldRecorder);

    GameObject* again = pool.Spawn("Ball");
    ASSERT_EQ(again, ball);
    // The raw pointer still equals the live object, yet handles from the first life must miss it,
    // so old holders cannot act on the new life.
    EXPECT_EQ(oldBall.Get(), nullptr);
    EXPECT_EQ(oldRecorder.Get(), nullptr);
    EXPECT_EQ(oldGlow.Get(), nullptr);
    Handle<GameObject> newBall(again);
    EXPECT_EQ(newBall.Get(), again);
    EXPECT_TRUE(pool.IsSpawned(*again));
    // Despawning through the new identity works as before.
    pool.Despawn(*again);
    EXPECT_EQ(pool.freeCount("Ball"), 1u);
    // The new handle follows the same rule as the old one: it resolves while the ball rests in the
    // pool.
    EXPECT_EQ(newBall.Get(), again);
}

TEST(PoolTest, AnInstanceDespawnedBeforeItsFirstStartStartsWhenReused) {
    Harness h;
    g_events.clear();
    RegisterBall(h.scene());
    ObjectPool& pool = PoolManager::CreatePool("Battle");
    GameObject* ball = pool.Spawn("Ball");
    pool.Despawn(*ball);  // same frame: Start never ran
    EXPECT_EQ(pool.Spawn("Ball"), ball);
    // Drops the wake, disable and second enable events, leaving the pending Start as the thing
    // under test.
    TakeEvents();
    h.Step();
    EXPECT_EQ(TakeEvents(), (Events{"Ball.Start", "Glow.Start"}));
    // A second frame shows that the pending Start was used up and runs once per object.
    h.Step();
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST(PoolTest, OnePoolServesSeveralTemplatesByName) {
    Harness h;
    const std::vector<std::string> panels{"TrainingScrollPanel", "ShopScrollPanel",
                                          "MedalScrollPanel"};
    for (const auto& p : panels) RegisterBall(h.scene(), p);
    GameObject& root = h.scene().CreateGameObject("ScrollPanelRoot");
    ObjectPool& pool = PoolManager::CreatePool("Lobby");
    EXPECT_TRUE(PoolManager::HasPool("Lobby"));
    EXPECT_FALSE(PoolManager::HasPool("GamePlay"));
    EXPECT_EQ(&PoolManager::CreatePool("Lobby"), &pool);  // by name: the same pool
    EXPECT_EQ(PoolManager::GetPool("Lobby"), &pool);

    // The static call finds the pool by its name, while Despawn below takes just the instance and
    // finds the owning pool from it.
    GameObject* training = PoolManager::Spawn("Lobby", "TrainingScrollPanel", &root);
    GameObject* shop = pool.Spawn("ShopScrollPanel", &root);
    ASSERT_NE(training, nullptr);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(training->name(), "TrainingScrollPanel");
    EXPECT_EQ(shop->name(), "ShopScrollPanel");
    PoolManager::Despawn(*training);
    PoolManager::Despawn(*shop);
    EXPECT_EQ(pool.freeCount("TrainingScrollPanel"), 1u);
    EXPECT_EQ(pool.freeCount("ShopScrollPanel"), 1u);
    // Each template reuses its own instance; another makes a new one.
    EXPECT_EQ(pool.Spawn("ShopScrollPanel", &root), shop);
    GameObject* medal = pool.Spawn("MedalScrollPanel", &root);
    // The training panel is free at this point, but a spawn must not take a free instance of a
    // different template.
    EXPECT_NE(medal, training);
    EXPECT_EQ(medal->name(), "MedalScrollPanel");
    EXPECT_EQ(PoolManager::PoolOf(*medal), &pool);
    // Shop and medal are out and training is still free, which makes two.
    EXPECT_EQ(pool.spawnedCount(), 2u);
}

// Each case must leave exactly one log line, containing its expected text, besides passing its own
// checks.
TEST(PoolTest, WhatPoolsRefuse) {
    struct Case {
        const char* name;
        std::function<void(Harness&, ObjectPool&)> act;
        const char* logged;
    };
    const Case cases[] = {
        {"despawning what no pool spawned destroys it",
         [](Harness& h, ObjectPool&) {
             GameObject& stray = h.scene().CreateGameObject("Stray");
             Handle<GameObject> kept(&stray);
             PoolManager::Despawn(stray);
             // The object is marked destroyed at once but can still be read here; the handle is
             // checked after the next step.
             EXPECT_TRUE(stray.destroyed());
             h.Step();
             EXPECT_FALSE(kept);
         },
         "Stray was not spawned by a pool; destroying it"},
        {"despawning twice keeps it in the pool",
         [](Harness&, ObjectPool& pool) {
             GameObject* ball = pool.Spawn("Ball");
             pool.Despawn(*ball);
             pool.Despawn(*ball);
             EXPECT_FALSE(ball->destroyed());
             // A second entry in the free list would let two later spawns share one ball.
             EXPECT_EQ(pool.freeCount("Ball"), 1u);
         },
         "Ball is already back in pool Battle"},
        {"an unknown template",
         [](Harness&, ObjectPool& pool) { EXPECT_EQ(pool.Spawn("Nothing"), nullptr); },
         "Pool Battle has no template named Nothing"},
        {"an unknown pool",
         [](Harness&, ObjectPool&) { EXPECT_EQ(PoolManager::Spawn("Missing", "Ball"), nullptr); },
         "No pool named Missing"},
        {"a pool's instance despawned to another pool goes home",
         [](Harness&, ObjectPool& pool) {
             ObjectPool& other = PoolManager::CreatePool("Other");
             GameObject* ball = pool.Spawn("Ball");
             other.Despawn(*ball);
             EXPECT_EQ(ball->parent(), &pool.holder());
             EXPECT_FALSE(ball->destroyed());
             // Logs a line of its own because the shared check wants exactly one: had the despawn
             // through the other pool logged anything, the count would be two.
             Debug::LogWarning("nothing else");
         },
         "nothing else"},
    };
    for (const auto& c : cases) {
        Harness h;
        RegisterBall(h.scene());
        ObjectPool& pool = PoolManager::CreatePool("Battle");
        c.act(h, pool);
        EXPECT_TRUE(h.LogContains(c.logged)) << c.name;
        EXPECT_EQ(h.log().size(), 1u) << c.name;
    }
}

TEST(PoolTest, LostInstancesAreNotReused) {
    Harness h;
    RegisterBall(h.scene());
    GameObject& layer = h.scene().CreateGameObject("Layer");
    // One preloaded instance means the first spawn below empties the free list and the second has
    // to create a ball.
    ObjectPool& pool = PoolManager::CreatePool("Battle", "Ball", 1);
    GameObject* out = pool.Spawn("Ball", &layer);     // the preloaded one
    GameObject* second = pool.Spawn("Ball", &layer);  // a new one
    EXPECT_NE(out, second);
    h.scene().Destroy(out);  // destroyed while out in the scene
    pool.Despawn(*second);
    h.Step();
    // One ball was destroyed and one despawned, so the count reaches zero without a Despawn for
    // the destroyed one.
    EXPECT_EQ(pool.spawnedCount(), 0u);
    EXPECT_EQ(pool.Spawn("Ball", &layer), second);

    // The holder goes: what it kept goes with it; what is out lives on and
    // is destroyed when despawned.
    GameObject* kept = pool.Spawn("Ball");
    pool.Despawn(*kept);
    Handle<GameObject> keptHandle(kept);
    h.scene().Destroy(&pool.holder());
    h.Step();
    EXPECT_FALSE(keptHandle);
    // Losing its holder also removes the pool from the manager, so the last despawn goes through
    // PoolManager rather than the pool reference.
    EXPECT_FALSE(PoolManager::HasPool("Battle"));
    EXPECT_TRUE(second->activeInHierarchy());
    PoolManager::Despawn(*second);
    EXPECT_TRUE(second->destroyed());
}

TEST(PoolTest, SpawningUnderAnInactiveParentWaitsForItsActivation) {
    Harness h;
    g_events.clear();
    RegisterBall(h.scene());
    // The last argument creates the parent inactive.
    GameObject& hidden = h.scene().CreateGameObject("Hidden", nullptr, false);
    ObjectPool& pool = PoolManager::CreatePool("Battle");
    GameObject* ball = pool.Spawn("Ball");
    // Lets the ball use up Awake and Start in a first life, so that OnEnable is the one handler
    // left for the second.
    h.Step();
    pool.Despawn(*ball);
    TakeEvents();
    // Set while the ball is in the pool, to show that moving it under the new parent leaves its
    // local position alone.
    ball->transform().localPosition = {3.0f, 4.0f, 0.0f};
    EXPECT_EQ(pool.Spawn("Ball", &hidden), ball);
    EXPECT_EQ(TakeEvents(), Events{});
    // The ball's own flag is on although nothing was enabled, because the inactive parent holds it
    // back.
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_EQ(ball->transform().localPosition, (Vector3{3.0f, 4.0f, 0.0f}));  // local values kept
    hidden.SetActive(true);
    EXPECT_EQ(TakeEvents(), (Events{"Ball.OnEnable", "Glow.OnEnable"}));
}

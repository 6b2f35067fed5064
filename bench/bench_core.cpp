// links: trevanta_platform_core
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"

namespace {
// Times engine frames of 16,667 microseconds, about 1/60 s, under different loads: components
// without an update, components with a trivial one, a mixed scene with many inactive objects, and
// suspended coroutines. Each benchmark builds its scene in its own Engine and steps it at least
// once before the timed loop, so first-frame work stays out of the result.
struct Idle : Behaviour {};

// The update does next to nothing, so the time measured is mostly the engine's cost of calling it.
struct Busy : Behaviour {
    int n = 0;
    void Update() override { ++n; }
};

// Never finishes: it suspends until the next frame each time, so the number of live routines stays
// constant through the run.
Routine Forever() {
    for (;;) co_await NextFrame();
}

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.scene().CreateGameObject("Idle").AddComponent<Idle>();
    engine.StepMicros(16667);
    for (auto _ : state) engine.StepMicros(16667);
    // Reports components per second rather than frames: with the argument 10000, one iteration
    // counts as 10,000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.scene().CreateGameObject("Busy").AddComponent<Busy>();
    engine.StepMicros(16667);
    for (auto _ : state) engine.StepMicros(16667);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame of a scene built like the game's: thousands of behaviours that
// once ran and now sit inactive (lists, popups, pooled objects), a thousand
// active ones with nothing to do each frame, a few that update, and a pool
// whose objects go off and on every frame.
struct PoolKeeper : Behaviour {
    // Plain pointers to objects the scene created; the keeper only switches them.
    std::vector<GameObject*> pool;
    // Off here and on again in LateUpdate, so the pool ends each frame active. With 50 objects
    // that makes 100 switches per frame.
    void Update() override {
        for (GameObject* o : pool) o->SetActive(false);
    }
    void LateUpdate() override {
        for (GameObject* o : pool) o->SetActive(true);
    }
};

void BM_FrameAmongInactiveBehaviours(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    const auto inactive = static_cast<int>(state.range(0));
    std::vector<GameObject*> parked;
    for (int i = 0; i < inactive; ++i) {
        GameObject& go = scene.CreateGameObject("Parked");
        go.AddComponent<Busy>();
        go.AddComponent<Idle>();
        parked.push_back(&go);
    }
    auto& keeper = scene.CreateGameObject("Pool").AddComponent<PoolKeeper>();
    for (int i = 0; i < 1000; ++i) scene.CreateGameObject("Idle").AddComponent<Idle>();
    for (int i = 0; i < 20; ++i) scene.CreateGameObject("Busy").AddComponent<Busy>();
    for (int i = 0; i < 50; ++i) {
        GameObject& go = scene.CreateGameObject("Pooled");
        go.AddComponent<Busy>();
        keeper.pool.push_back(&go);
    }
    // The parked objects must still be active for these frames, so that their behaviours have run
    // before they are switched off.
    engine.StepMicros(16667);
    engine.StepMicros(16667);
    for (GameObject* go : parked) go->SetActive(false);
    // Takes the after-effects of the mass switch-off out of the timed loop.
    engine.StepMicros(16667);
    for (auto _ : state) engine.StepMicros(16667);
}
BENCHMARK(BM_FrameAmongInactiveBehaviours)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ResumeRoutines(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    // All routines share this one host, so component count doesn't affect the result.
    auto& host = engine.scene().CreateGameObject("Host").AddComponent<Idle>();
    for (int i = 0; i < count; ++i) host.StartRoutine(Forever());
    engine.StepMicros(16667);
    for (auto _ : state) engine.StepMicros(16667);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

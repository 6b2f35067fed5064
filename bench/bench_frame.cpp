// links: trevanta_app
// What an idle frame costs. BM_IdleFrame: the assembled headless game with
// 100 objects on a canvas, one frame, and the heap allocations it makes
// (expected 0). BM_CanvasFrame: a 1,000-object interface among as many world
// objects, one frame with nothing changed; BM_CanvasFrameWithoutSyncs is
// the same scene's frame without the canvas syncs, what the syncs add to.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/ui.h"

// ---------------------------------------------------------------- counting

#include "support/counting_new.h"
#include "support/headless_game.h"

namespace {
// Counts every allocation of the program; the benchmarks read differences.
const Counting g_countEverything;
}  // namespace

namespace {

// `count` images on a canvas, in rows of ten.
void AddInterface(Scene& scene, int count) {
    ConstructionScope scope(scene);
    Canvas& canvas = Canvas::Create(scene, "Interface");
    for (int i = 0; i < count; ++i) {
        GameObject& go = scene.CreateGameObject("Item" + std::to_string(i), &canvas.gameObject());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchoredPosition = {float(i % 10) * 90.0f, float(i / 10 % 20) * 90.0f};
        rt.sizeDelta = {80, 80};
        go.AddComponent<Image>();
    }
}

// World objects (the battle's field) with a behaviour each.
struct Ticker : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};
void AddWorld(Scene& scene, int count) {
    ConstructionScope scope(scene);
    GameObject& field = scene.CreateGameObject("Field");
    for (int i = 0; i < count; ++i) scene.CreateGameObject("Ball", &field).AddComponent<Ticker>();
}

void BM_IdleFrame(benchmark::State& state) {
    HeadlessGame game;
    AddInterface(game.engine.scene(), 100);
    game.runner->StepFrames(10);
    const long before = g_allocations.load();
    for (auto _ : state) game.runner->StepFrames(1);
    state.counters["allocs_per_frame"] = benchmark::Counter(double(g_allocations.load() - before),
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_CanvasFrame(benchmark::State& state) {
    Engine engine;
    AddWorld(engine.scene(), static_cast<int>(state.range(0)));
    AddInterface(engine.scene(), static_cast<int>(state.range(0)));
    EventSystem::Ensure(engine.scene());
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    const long before = g_allocations.load();
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["allocs_per_frame"] = benchmark::Counter(double(g_allocations.load() - before),
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CanvasFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same scene with no event system, so no canvas syncs: the scene's own
// frame, which BM_CanvasFrame adds the two syncs to.
void BM_CanvasFrameWithoutSyncs(benchmark::State& state) {
    Engine engine;
    AddWorld(engine.scene(), static_cast<int>(state.range(0)));
    AddInterface(engine.scene(), static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    for (auto _ : state) engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_CanvasFrameWithoutSyncs)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// links: trevanta_platform_core
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/debug.h"
#include "platform/core/engine.h"

namespace {
struct Idle : Behaviour {};

struct Busy : Behaviour {
    int n = 0;
    void Update() override { ++n; }
};

Routine Forever() {
    for (;;) co_await NextFrame();
}

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.scene().CreateGameObject("Idle").AddComponent<Idle>();
    engine.StepMicros(16667);
    for (auto _ : state) engine.StepMicros(16667);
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

void BM_ResumeRoutines(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    auto& host = engine.scene().CreateGameObject("Host").AddComponent<Idle>();
    for (int i = 0; i < count; ++i) host.StartRoutine(Forever());
    engine.StepMicros(16667);
    for (auto _ : state) engine.StepMicros(16667);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

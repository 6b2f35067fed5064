// links: trevanta_app
// The battle's recall: 2,616 balls in flight (24 units of 109) laid on the
// floor and returned at the next fixed step.
//
// BM_RecallStep: the recall (GameManager::RemoveAllBallsByForce) and the one
// fixed step that brings every ball back. Counters:
//   returned          balls back per iteration (2,616)
//   allocs_per_recall heap allocations in the timed part after warm-up

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/game_app.h"
#include "app/options.h"
#include "battle/ball.h"
#include "battle/battle_commands.h"
#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/player.h"
#include "model/game_data_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/testing/harness.h"
#include "support/counting_new.h"

namespace {
constexpr int kBalls = 2616;

// Builds the headless app and starts stage 3 once, then gives each pass a fresh set of balls with
// the timer stopped, so the time covers just the recall and the fixed step after it. Both random
// seeds are fixed so that runs can be compared.
void BM_RecallStep(benchmark::State& state) {
    Harness harness;
    AppOptions options;
    options.headless = true;
    GameApp app(harness.engine(), harness.dataDir(), options);
    app.Build();
    GameDataManager::itemLevels.fill(0);
    for (int i = 0; i < 24; ++i) GameDataManager::itemLevels[static_cast<size_t>(i)] = 40;
    GameDataManager::trainingLevels.fill(99);
    Random::InitState(1);
    std::string error;
    StartBattleFromScript(3, "", error);
    GameManager& gm = *GameManager::Instance();
    while (GameManager::isDuringFirstCreating || !gm.player.Get()->isSubscribed) harness.Step(1);
    for (Cell* c : gm.LiveCells()) c->SetCount(2'000'000'000);
    Player& p = *gm.player.Get();
    Engine& engine = harness.engine();
    engine.SetTimeScale(1.0f);
    RandomStream rnd(99);
    // Starting places keep 0.2 units clear of both ends of the field.
    const float left = gm.GetLeftEndPosX() + 0.2f, right = gm.GetRightEndPosX() - 0.2f;
    // Units are left to fire: the returns end no stage.
    gm.nTurn = 0;
    Player::isBallSpawnComplete = true;
    uint64_t returned = 0, timedAllocs = 0;
    int64_t iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.DestroyAllBalls();
        p.SetUpNewBalls();
        // Zeroed for each pass because totalStopedBallsCount is read after the step as this pass's
        // count of returned balls.
        p.totalBallsCount = p.totalStopedBallsCount = 0;
        for (int i = 0; i < kBalls; ++i) p.AddBall(1, 40);
        for (const Handle<Ball>& h : p.balls) {
            Ball* b = h.Get();
            // The angle leaves out the directions nearest to straight right: from 6.0 up to 2 pi
            // (about 6.28) and from 0 to 0.2. Its cosine and sine make Direction a unit vector.
            const float a = rnd.Range(0.2f, 6.0f);
            b->transform().SetPosition(
                Vector3{rnd.Range(left, right), rnd.Range(-2.6f, -1.6f), 0.0f});
            b->gameObject().SetActive(true);
            b->Direction = Vector3{std::cos(a), std::sin(a), 0.0f};
            b->Speed = p.Speed;
        }
        // The first pass runs uncounted, so that one-time allocations stay out of the figure.
        const bool warm = iterations > 0;
        g_allocations = 0;
        g_counting = warm;
        state.ResumeTiming();
        gm.RemoveAllBallsByForce();
        engine.StepMicros(Engine::kFixedStepMicros);
        state.PauseTiming();
        g_counting = false;
        if (warm) timedAllocs += static_cast<uint64_t>(g_allocations.load());
        returned += static_cast<uint64_t>(p.totalStopedBallsCount);
        ++iterations;
        // The next pass begins with PauseTiming, which needs a running timer.
        state.ResumeTiming();
    }
    state.counters["returned"] =
        static_cast<double>(returned) / static_cast<double>(std::max<int64_t>(1, iterations));
    // The uncounted first pass is left out of the divisor: 11 passes divide by 10, and a single
    // pass reports 0 instead of dividing by zero.
    state.counters["allocs_per_recall"] =
        iterations > 1 ? static_cast<double>(timedAllocs) / static_cast<double>(iterations - 1)
                       : 0.0;
}
BENCHMARK(BM_RecallStep)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

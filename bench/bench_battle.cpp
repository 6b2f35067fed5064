// links: trevanta_app
// Whole battle stages and single fixed steps of the battle's balls.
//
// BM_BattleStage/STAGE: 24 rank-40 pieces at training 99, seed 1, volley k
// aimed at 30 + (37k mod 120) degrees, until the stage ends. Counters:
//   realtime_ratio          simulated (scaled game) seconds over real seconds
//   peak_balls              most balls flying at once
//   allocs_per_fixed_step   heap allocations inside fixed steps after the first volley
// BM_BattleBallStep: one fixed step of 2,726 flying balls among 63 blocks
// and 4 walls.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/game_app.h"
#include "app/options.h"
#include "battle/ball.h"
#include "battle/battle_commands.h"
#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/player.h"
#include "model/game_data_manager.h"
#include "platform/automation/input_driver.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/testing/harness.h"
#include "platform/ui/camera.h"

// ---- Allocation counting inside fixed steps
#include "support/counting_new.h"

namespace {
// Runs the battle under a headless harness and times it with Google Benchmark. Game builds the
// app, fills the static player data and drives the finger. BM_BattleStage plays a stage from start
// to end, aiming once per turn, while BM_BattleBallStep sets up a fixed crowd of balls and times
// single engine steps. Allocation counting goes through two shared globals: countAllocs switches
// it on, and this function limits it to fixed steps. The check for a current engine comes first
// because allocations also happen while none exists.
bool InFixedStep() {
    return Engine::HasCurrent() && Engine::Current().inFixedStep();
}
// The shared counter under the names the benchmarks use.
std::atomic<bool>& countAllocs = g_counting;
std::atomic<long>& fixedStepAllocs = g_allocations;
// Initialising this constant stores InFixedStep in g_countWhen as a side effect; the comma
// expression then yields true, and the value itself is not read.
[[maybe_unused]] const bool kFixedStepsOnly = (g_countWhen = InFixedStep, true);
}  // namespace

namespace {
struct Game {
    Harness harness;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<InputDriver> input;

    Game() {
        AppOptions options;
        options.headless = true;
        app = std::make_unique<GameApp>(harness.engine(), harness.dataDir(), options);
        app->Build();
        // The lambda captures this, so a Game must stay at its address while input exists.
        input = std::make_unique<InputDriver>(harness.engine(), [this](int n) { harness.Step(n); });
        GameDataManager::itemLevels.fill(0);
        for (int i = 0; i < 24; ++i) GameDataManager::itemLevels[static_cast<size_t>(i)] = 40;
        GameDataManager::trainingLevels.fill(99);
        Random::InitState(1);
    }
    GameManager& gm() { return *GameManager::Instance(); }

    // Turns an angle into a screen point by projecting a spot 2 world units from the player. At 30
    // degrees the offset is about (1.73, 1.0). With held false the finger goes down there; with
    // held true a finger already down moves there.
    void Aim(float degrees, bool held) {
        Player* p = gm().player.Get();
        const float rad = degrees * 3.14159265358979323846f / 180.0f;
        const Vector3 o = p->transform().position();
        const Vector2 s = Camera::main()->WorldToScreen(
            Vector3{o.x + 2.0f * std::cos(rad), o.y + 2.0f * std::sin(rad), 0.0f});
        if (held) {
            input->MoveTo(s.x, s.y);
        } else {
            input->PressAt(s.x, s.y);
        }
    }
};

// Counts balls whose handle still resolves and whose speed is above zero, so destroyed and resting
// balls are left out.
int FlyingBalls(Player& p) {
    int n = 0;
    for (const Handle<Ball>& h : p.balls) {
        Ball* b = h.Get();
        n += b && b->Speed > 0.0f ? 1 : 0;
    }
    return n;
}

void BM_BattleStage(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    double simulated = 0, real = 0;
    int peak = 0;
    uint64_t allocs = 0, steps = 0;
    for (auto _ : state) {
        Game game;
        std::string error;
        if (!StartBattleFromScript(stage, "", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        GameManager& gm = game.gm();
        // Aiming and the clocks have to wait until the first blocks exist and the player is
        // subscribed, which also keeps the set-up out of the ratio.
        while (GameManager::isDuringFirstCreating || !gm.player.Get()->isSubscribed)
            game.harness.Step(1);
        const int64_t t0 = game.harness.engine().timeMicros();
        const auto r0 = std::chrono::steady_clock::now();
        // No turn has the number -1, so turn 0 already counts as new and gets its aim.
        int aimed = -1;
        fixedStepAllocs = 0;
        countAllocs = false;
        // The cap ends the loop even if the stage is never won or lost.
        for (int frame = 0; frame < 2'000'000 && !gm.failed && !gm.success; ++frame) {
            // Aims once per turn, for the first 24 turns at most.
            if (gm.nTurn != aimed && gm.nTurn < 24) {
                aimed = gm.nTurn;
                // Turn 3 gives 111, so 141 degrees; turn 4 gives 148 mod 120 = 28, so 58 degrees.
                // Only turn 0 presses; later turns move the held finger.
                game.Aim(30.0f + static_cast<float>((37 * aimed) % 120), aimed > 0);
                if (aimed >= 1) countAllocs = true;
                continue;
            }
            game.harness.Step(1);
            if (countAllocs)
                steps += static_cast<uint64_t>(game.harness.engine().fixedStepsLastFrame());
            peak = std::max(peak, FlyingBalls(*gm.player.Get()));
        }
        countAllocs = false;
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
        simulated += static_cast<double>(game.harness.engine().timeMicros() - t0) / 1e6;
        allocs += fixedStepAllocs.load();
    }
    state.counters["realtime_ratio"] = real > 0 ? simulated / real : 0;
    state.counters["peak_balls"] = peak;
    // A stage that ends during the first volley leaves steps at zero, so the division is guarded.
    state.counters["allocs_per_fixed_step"] =
        steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0;
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattleStage)->Arg(9990)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BattleBallStep(benchmark::State& state) {
    Game game;
    std::string error;
    StartBattleFromScript(3, "", error);
    GameManager& gm = game.gm();
    while (GameManager::isDuringFirstCreating || !gm.player.Get()->isSubscribed)
        game.harness.Step(1);
    // 63 blocks: 7 full lines of 9, too strong to fall.
    gm.RefreshCells();
    for (int line = 0; line < 7; ++line) {
        gm.currentLine = line;
        for (int c = 1; c <= 9; ++c) gm.CreateManualBrick(c, 7 - line, 0);
    }
    // Close to the top of a 32-bit int (2,147,483,647), so hits over many iterations don't use a
    // block up.
    for (Cell* c : gm.LiveCells()) c->SetCount(2'000'000'000);
    game.harness.Step(2);
    Player& p = *gm.player.Get();
    p.DestroyAllBalls();  // the loaded volley goes: exactly the balls below fly
    p.SetUpNewBalls();
    for (int i = 0; i < 2726; ++i) p.AddBall(1, 40);
    // Spread over the field's open part below the blocks, in every direction.
    RandomStream rnd(99);
    struct Start {
        Vector3 pos, dir;
    };
    std::vector<Start> starts;
    const float left = gm.GetLeftEndPosX() + 0.2f, right = gm.GetRightEndPosX() - 0.2f;
    for (const Handle<Ball>& h : p.balls) {
        // Radians: the range leaves out directions close to +x, from 6.0 through a full turn
        // (6.28) to 0.2. Braced initialisers evaluate left to right, so each ball draws angle, x,
        // y in that order and seed 99 repeats the layout.
        const float a = rnd.Range(0.2f, 6.0f);
        starts.push_back({Vector3{rnd.Range(left, right), rnd.Range(-2.6f, -1.6f), 0.0f},
                          Vector3{std::cos(a), std::sin(a), 0.0f}});
        h.Get()->Speed = p.Speed;
    }
    std::vector<Ball*> balls;
    // These raw pointers are taken once for the whole run, so no ball may be destroyed while the
    // loop below uses them.
    for (const Handle<Ball>& h : p.balls) balls.push_back(h.Get());
    Engine& engine = game.harness.engine();
    engine.SetTimeScale(1.0f);
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration starts from the same positions, directions and speed, outside the
        // timing; otherwise the balls would drift and later iterations would measure a different
        // scene.
        for (size_t i = 0; i < balls.size(); ++i) {
            balls[i]->transform().SetPosition(starts[i].pos);
            balls[i]->Direction = starts[i].dir;
            balls[i]->Speed = p.Speed;
        }
        state.ResumeTiming();
        engine.StepMicros(Engine::kFixedStepMicros);
    }
    state.counters["balls"] = static_cast<double>(FlyingBalls(p));
    state.counters["blocks"] = static_cast<double>(gm.LiveCells().size());
}
BENCHMARK(BM_BattleBallStep)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

// links: trevanta_game
// The boss list. BM_BossListFrame: the per-frame refresh of 18 boss cells
// (timer text and button colour), all of them active with running
// cool-downs, the clock moving 1/60 s per iteration so each text changes
// once a second as in the game. It reports the heap allocations per
// iteration after a warm-up second (expected 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "lobby/boss_select_popup.h"
#include "lobby/stage_select_scene.h"
#include "model/game_data_manager.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/testing/harness.h"
#include "platform/ui/canvas.h"
#include "services/admob_manager.h"
#include "shell/sprite_manager_scene.h"
#include "support/counting_new.h"

namespace {
// Counts every allocation of the program; the benchmarks read differences.
const Counting g_countEverything;
}  // namespace

namespace {

void BM_BossListFrame(benchmark::State& state) {
    Harness h;
    Debug::SetLogEnabled(false);
    GameDataManager::stage = 1021;  // all 18 bosses open
    BuildSpriteManager(h.scene());
    AdmobManager* admob = nullptr;
    std::vector<BossItem*> cells;
    {
        ConstructionScope scope(h.scene());
        admob = &h.scene().CreateGameObject("AdmobManager").AddComponent<AdmobManager>();
        Canvas& canvas = Canvas::Create(h.scene(), "Canvas");
        for (int i = 0; i < 18; ++i) {
            GameObject& go = BuildBossItem(h.scene(), &canvas.gameObject());
            cells.push_back(go.GetComponent<BossItem>());
        }
    }
    h.Step(1);
    for (int i = 0; i < 18; ++i) {
        admob->StartTimeData(BossItem::GetTimeType(i));
        cells[static_cast<size_t>(i)]->SetData({i, BossButtonType::Active});
    }
    auto frame = [&] {
        h.clock().Advance(1.0 / 60.0);
        for (BossItem* cell : cells) cell->RefreshTimer();
    };
    for (int i = 0; i < 60; ++i) frame();  // warm-up: every text has taken its shape
    const long before = g_allocations.load();
    for (auto _ : state) frame();
    state.counters["allocs_per_iter"] = benchmark::Counter(double(g_allocations.load() - before),
                                                           benchmark::Counter::kAvgIterations);
    Debug::SetLogEnabled(true);
}
BENCHMARK(BM_BossListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

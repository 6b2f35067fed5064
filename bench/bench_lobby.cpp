// links: trevanta_app
// The lobby lists. BM_ItemDisplayData: refilling the record a row keeps, one
// row per iteration cycling through every row of one list (the argument is
// the ScrollPanelType), with the real text tables; it reports the heap
// allocations per record after a warm-up pass over the rows (expected 0).
// BM_ListScroll: in the assembled headless game, 1,000 frames (one
// iteration) scrolling the 40-row training list up and down, rows coming
// and going; BM_ListTimedRows: one frame of a new player's upgrade list with
// the ad timers counting down. Both report heap allocations per frame after
// a warm-up (expected 0) and the cost of a frame in microseconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "lobby/game_board_panel.h"
#include "lobby/map_manager.h"
#include "lobby/scroll_item_setter.h"
#include "lobby/scroll_panel.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/item_display_data.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/recycling_list_view.h"
#include "platform/ui/scroll_rect.h"
#include "services/admob_manager.h"
#include "shell/ui_control_manager.h"
#include "support/counting_new.h"
#include "support/headless_game.h"

namespace {
// Counts every allocation of the program; the benchmarks read differences.
const Counting g_countEverything;
}  // namespace

namespace {

// A player some way in: a board up to rank 30, levels spread, medals open.
void MidGame() {
    GameDataManager::ResetForTests();
    GameDataManager::stage = 240;
    GameDataManager::reputation = 12000;
    GameDataManager::upgradeLevels.fill(5);
    GameDataManager::upgradeLevels[UpgradeLevelType::TotalAttackPowerLevel] = 30;
    for (int i = 0; i < GameDataManager::kBoardCells; ++i)
        GameDataManager::itemLevels[static_cast<size_t>(i)] = i % 30 + 1;
    for (int r = 0; r < GameDataManager::kRanks; ++r)
        GameDataManager::trainingLevels[static_cast<size_t>(r)] = r % 50 + 1;
    for (int m = 1; m <= 9; ++m) GameDataManager::medalLevels[static_cast<size_t>(m)] = 2 * m;
    GameDataManager::questCompletion[QuestType::PlayTimeQuest] = 1234.5f;
    GameDataManager::isStarterPackPurchased = true;
}

void BM_ItemDisplayData(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Resources::SetRoot(TREVANTA_DATA_DIR);
    LocalizationText::SetLanguageCode("EN");
    LocalizationText::SetInsigniaTypeCode("US");
    MidGame();
    const auto type = static_cast<ScrollPanelType>(state.range(0));
    const int rows = ListRowCount(type);
    std::vector<ItemDisplayData> kept(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {  // warm-up: the strings grow to their texts
        SpecDataManager::GetItemDisplayData(type, i, kept[static_cast<size_t>(i)]);
    }
    const long before = g_allocations.load();
    int i = 0;
    for (auto _ : state) {
        SpecDataManager::GetItemDisplayData(type, i, kept[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(kept[static_cast<size_t>(i)].price);
        if (++i == rows) i = 0;
    }
    state.counters["allocs_per_record"] = benchmark::Counter(double(g_allocations.load() - before),
                                                             benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(ToString(type)));
}
BENCHMARK(BM_ItemDisplayData)->DenseRange(0, 6)->Unit(benchmark::kNanosecond);

// The assembled headless game in the lobby, its store in a temporary folder.
struct ListGame : HeadlessGame {
    explicit ListGame(int highestRank) {
        LocalDataManager::Init_USER_INFO();
        LocalDataManager::appLaunchCompleted = [] { return true; };
        Debug::SetLogEnabled(false);
        GameDataManager::itemLevels = {};
        GameDataManager::itemLevels[0] = highestRank;
        Scene& scene = engine.scene();
        // From the title into the lobby as a player does.
        std::istringstream enter("frames 10\ntap Canvas/MainPanel/StartButton\nwait 1\n");
        std::ostringstream errors;
        runner->Run(enter, errors);
        if (GameObject* panel = scene.Find("Canvas/GameBoardPanel"); panel && !panel->activeSelf())
            panel->SetActive(true);
        if (MapManager* map = MapManager::Instance()) map->RefreshItemSet();
        runner->StepFrames(10);
    }
    // Opens a list and lets it build its rows.
    RecyclingListView* Open(ScrollPanelType type) {
        GameBoardPanel* panel = GameBoardPanel::Find();
        if (!panel) return nullptr;
        panel->SpawnScrollPanel(type);
        runner->StepFrames(2);
        ScrollPanel* open = panel->currentScrollPanel.Live();
        ScrollItemSetter* setter = open ? open->scrollItemSetter.Live() : nullptr;
        return setter ? setter->listView.Live() : nullptr;
    }
};

using SteadyClock = std::chrono::steady_clock;

// One frame of scrolling: the content moves as under a finger, 23 units a
// frame, turning at either end.
struct Scroller {
    ScrollRect* scroll;
    float step = 23.0f;
    void Frame(ScriptRunner& runner) {
        float next = scroll->scrollOffset() + step;
        if (next > scroll->maxScrollOffset() || next < 0.0f) {
            step = -step;
            next = scroll->scrollOffset() + step;
        }
        scroll->SetScrollOffset(next);
        runner.StepFrames(1);
    }
};

void BM_ListScroll(benchmark::State& state) {
    ListGame game(40);
    RecyclingListView* list = game.Open(ScrollPanelType::TrainingScrollPanel);
    if (!list || list->numberOfCells() != 40) {
        state.SkipWithError("no 40-row training list");
        return;
    }
    Scroller scroller{list->GetComponent<ScrollRect>()};
    // Warm-up: down to the end and back, so every row has been drawn once.
    const int pass = static_cast<int>(scroller.scroll->maxScrollOffset() / scroller.step) + 2;
    for (int i = 0; i < 2 * pass + 10; ++i) scroller.Frame(*game.runner);
    constexpr int kFrames = 1000;
    long allocations = 0;
    SteadyClock::duration timed{};
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto start = SteadyClock::now();
        for (int i = 0; i < kFrames; ++i) scroller.Frame(*game.runner);
        timed += SteadyClock::now() - start;
        allocations += g_allocations.load() - before;
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(timed).count() / frames;
}
BENCHMARK(BM_ListScroll)->Unit(benchmark::kMillisecond);

void BM_ListTimedRows(benchmark::State& state) {
    ListGame game(1);
    // The three ad timers running: double gold, ad removal, mobilization.
    if (AdmobManager* ads = AdmobManager::Instance()) {
        ads->StampNow(TimeType::DoubleGoldReward);
        ads->StampNow(TimeType::RemoveAdsReward);
        ads->StampNow(TimeType::MobilizationReward);
    }
    RecyclingListView* list = game.Open(ScrollPanelType::UpgradeScrollPanel);
    if (!list) {
        state.SkipWithError("no upgrade list");
        return;
    }
    game.runner->StepFrames(180);  // warm-up: the countdown's texts have all grown
    long allocations = 0;
    SteadyClock::duration timed{};
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto start = SteadyClock::now();
        game.runner->StepFrames(1);
        timed += SteadyClock::now() - start;
        allocations += g_allocations.load() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(timed).count() / frames;
}
BENCHMARK(BM_ListTimedRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

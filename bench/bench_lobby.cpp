// links: trevanta_model
// The lobby lists. BM_ItemDisplayData: refilling the record a row keeps, one
// row per iteration cycling through every row of one list (the argument is
// the ScrollPanelType), with the real text tables; it reports the heap
// allocations per record after a warm-up pass over the rows (expected 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/item_display_data.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/core/resources.h"

namespace {
std::atomic<long> g_allocations{0};
void* Allocate(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

int Rows(ScrollPanelType type) {
    switch (type) {
        case ScrollPanelType::TrainingScrollPanel:
            return SpecDataManager::kRanks;
        case ScrollPanelType::UpgradeScrollPanel:
            return SpecDataManager::kUpgrades;
        case ScrollPanelType::ShopScrollPanel:
            return SpecDataManager::kShopItems;
        case ScrollPanelType::PresentScrollPanel:
            return SpecDataManager::kPresents;
        case ScrollPanelType::QuestScrollPanel:
            return SpecDataManager::kQuests;
        case ScrollPanelType::InfoScrollPanel:
            return 6;
        case ScrollPanelType::MedalScrollPanel:
            return EnumCount<MedalType>();
    }
    return 0;
}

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
    const int rows = Rows(type);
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

}  // namespace

BENCHMARK_MAIN();

// links: trevanta_model
// The model's hot rules: the fire power of a full board (shown in several
// lists and taken at every stage start) and the balance look-ups behind the
// lobby's price rows.

#include <benchmark/benchmark.h>

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"

namespace {
// Times read-only queries on the static game data and balance tables. Each benchmark first calls
// this function, which resets the shared state and fills it with a fixed pattern, so results don't
// depend on which benchmark ran before. The results go through DoNotOptimize, which keeps the
// compiler from dropping the calls.
void FullBoard() {
    GameDataManager::ResetForTests();
    GameDataManager::upgradeLevels.fill(1);
    // Has to follow the fill, which would overwrite it with 1.
    GameDataManager::upgradeLevels[UpgradeLevelType::TotalAttackPowerLevel] = 30;
    // Ranks run from 1 to 40 and start over: cell 39 holds rank 40, cell 40 rank 1.
    for (int i = 0; i < GameDataManager::kBoardCells; ++i)
        GameDataManager::itemLevels[static_cast<size_t>(i)] = i % 40 + 1;
    for (int r = 0; r < GameDataManager::kRanks; ++r)
        GameDataManager::trainingLevels[static_cast<size_t>(r)] = r % 50 + 1;
    // Medals 1 to 9 get levels 2 to 18; index 0 keeps its reset value.
    for (int m = 1; m <= 9; ++m) GameDataManager::medalLevels[static_cast<size_t>(m)] = 2 * m;
}

void BM_GetFirePowerFullBoard(benchmark::State& state) {
    FullBoard();
    for (auto _ : state) benchmark::DoNotOptimize(GameUtils::GetFirePower());
}
BENCHMARK(BM_GetFirePowerFullBoard);

void BM_GetItemLevelsListFullBoard(benchmark::State& state) {
    FullBoard();
    for (auto _ : state) benchmark::DoNotOptimize(GameDataManager::GetItemLevelsList());
}
BENCHMARK(BM_GetItemLevelsListFullBoard);

void BM_GetUpgradePriceCoinRow(benchmark::State& state) {
    FullBoard();
    int level = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SpecDataManager::GetUpgradePrice(ToInt(UpgradeLevelType::CriticalPowerLevel), level));
        // Cycles through 1 to 999, since 999 % 999 + 1 is 1, so the average covers many levels.
        level = level % 999 + 1;
    }
}
BENCHMARK(BM_GetUpgradePriceCoinRow);

void BM_GetUpgradePriceJewelRow(benchmark::State& state) {
    FullBoard();
    int level = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpecDataManager::GetUpgradePrice(
            ToInt(UpgradeLevelType::TotalAttackPowerLevel), level));
        // Same cycle over 1 to 49.
        level = level % 49 + 1;
    }
}
BENCHMARK(BM_GetUpgradePriceJewelRow);

void BM_GetTrainingPrice(benchmark::State& state) {
    FullBoard();
    int rank = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpecDataManager::GetTrainingPrice(rank, 50));
        // Ranks cycle from 1 to 40 while the level stays at 50.
        rank = rank % 40 + 1;
    }
}
BENCHMARK(BM_GetTrainingPrice);

void BM_GetUpgradeStatsEnlistTime(benchmark::State& state) {
    FullBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SpecDataManager::GetUpgradeStats(ToInt(UpgradeLevelType::EnlistTimeLevel)));
}
BENCHMARK(BM_GetUpgradeStatsEnlistTime);
}  // namespace

BENCHMARK_MAIN();

/*
 * Combines the player's stored levels with the balance tables to give stats, prices, medal bonuses
 * and stage parameters. Levels are read from GameDataManager at the time of the call, so a result
 * follows the current save and nothing is cached here. Upgrade stats are first made as text by
 * GetUpgradeStatsLogic; StatAsInt and GetEnlistTickGap parse that text back into numbers for
 * gameplay. Medal bonuses are summed as percentages, which ball power and mobilization time then
 * apply. An index or rank outside its table gets a fallback value instead of an out-of-bounds
 * read.
 */
#include "model/balance_tables.h"

#include <algorithm>

#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "model/model_hooks.h"
#include "platform/core/debug.h"

namespace {
bool InRange(int index, int size) {
    return index >= 0 && index < size;
}

void LogOutOfRange(std::string_view what, int index) {
    Debug::LogWarning(std::string("SpecDataManager::") + std::string(what) + ": index " +
                      GameMath::IntText(index) + " is outside the table");
}

// The factor of the coin price series, per upgrade row (0 for rows not paid in coins).
constexpr std::array<int64_t, SpecDataManager::kUpgrades> kCoinFactor = {
    0, 0, 0, 0, 0, 0, 6, 4, 4, 0, 4, 0, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
}  // namespace

// ---- Upgrades

int SpecDataManager::GetUpgradeMax(int index) {
    // Checked before the cast to size_t, which would turn a negative index into a huge one.
    if (!InRange(index, kUpgrades)) {
        LogOutOfRange("GetUpgradeMax", index);
        return 0;
    }
    return upgradeMax[static_cast<size_t>(index)];
}

BuyType SpecDataManager::GetUpgradeBuyType(int index) {
    if (!InRange(index, kUpgrades)) {
        // No row: say coins, whose price for a missing row is 0 and buys nothing.
        LogOutOfRange("GetUpgradeBuyType", index);
        return BuyType::Coin;
    }
    return upgradeBuyType[static_cast<size_t>(index)];
}

// Works out the stat for any given level without capping it; GetUpgradeStats and
// GetUpgradeNextStats do the capping. Rows without a formula give "0", which still parses as a
// number.
std::string SpecDataManager::GetUpgradeStatsLogic(int index, int level) {
    if (!InRange(index, kUpgrades)) {
        LogOutOfRange("GetUpgradeStatsLogic", index);
        return "0";
    }
    const int64_t L = level;  // 64 bits: a damaged level cannot overflow the formulas
    switch (static_cast<UpgradeLevelType>(index)) {
        case UpgradeLevelType::TotalAttackPowerLevel:
        case UpgradeLevelType::EarnGoldLevel:
        case UpgradeLevelType::CriticalChanceLevel:
            return GameMath::IntText(L - 1);
        case UpgradeLevelType::MaxCapacityLevel:
        case UpgradeLevelType::SupplyQuantityLevel:
            return GameMath::IntText(L + 9);
        case UpgradeLevelType::MaxEnlistCountLevel:
            return GameMath::IntText(L + 4);
        case UpgradeLevelType::EnlistTimeLevel: {
            // Each level takes 0.1 off 7: level 1 gives "7", level 2 gives "6.9". This is the one
            // stat with a fraction, so GetEnlistTickGap reads it as a float.
            const float steps = static_cast<float>(L - 1);
            return GameMath::FloatText(7.0f - 0.1f * steps);
        }
        case UpgradeLevelType::SupplyTimeLevel:
            // Falls by 10 a level: level 1 gives 900, level 2 gives 890.
            return GameMath::IntText(910 - 10 * L);
        case UpgradeLevelType::BulletSpeedLevel:
            return GameMath::IntText(L + 19);
        case UpgradeLevelType::MobilizationOrderLevel:
            // Level 1 gives 30, and each further level adds 5.
            return GameMath::IntText(5 * L + 25);
        case UpgradeLevelType::MobilizationOrderCoolTimeLevel:
            return GameMath::IntText(1810 - 10 * L);
        case UpgradeLevelType::CriticalPowerLevel:
            return GameMath::IntText(L + 199);
        default:
            return "0";
    }
}

std::string SpecDataManager::GetUpgradeStats(int index) {
    if (!InRange(index, kUpgrades)) {
        LogOutOfRange("GetUpgradeStats", index);
        return "0";
    }
    // A stored level above the row's maximum counts as the maximum.
    const int level = std::min(GameDataManager::upgradeLevels[static_cast<size_t>(index)],
                               upgradeMax[static_cast<size_t>(index)]);
    return GetUpgradeStatsLogic(index, level);
}

std::string SpecDataManager::GetUpgradeNextStats(int index) {
    if (!InRange(index, kUpgrades)) {
        LogOutOfRange("GetUpgradeNextStats", index);
        return "0";
    }
    // Widened before adding 1, so that a stored level of INT_MAX does not overflow.
    const int64_t next =
        static_cast<int64_t>(GameDataManager::upgradeLevels[static_cast<size_t>(index)]) + 1;
    // At the maximum the next stat equals the current one, so the list shows no further gain.
    const int level =
        static_cast<int>(std::min<int64_t>(next, upgradeMax[static_cast<size_t>(index)]));
    return GetUpgradeStatsLogic(index, level);
}

// The row's buy type selects the formula: a coin series, a jewel price that rises in a straight
// line or stays flat, or a waiting time for ads. The result is therefore not always an amount of
// currency.
int64_t SpecDataManager::GetUpgradePrice(int index, int level) {
    if (!InRange(index, kUpgrades)) {
        LogOutOfRange("GetUpgradePrice", index);
        return 0;
    }
    const auto i = static_cast<size_t>(index);
    const int64_t base = upgradePrices[i];
    const int64_t L = level;
    switch (upgradeBuyType[i]) {
        case BuyType::Coin:
            // kCoinFactor must hold a factor for each row marked Coin in upgradeBuyType; the two
            // tables share the same index.
            return GameUtils::GetDifferencesValueForUpgrade(base, L, kCoinFactor[i]);
        case BuyType::Jewel:
            switch (static_cast<UpgradeLevelType>(index)) {
                case UpgradeLevelType::TotalAttackPowerLevel:
                    // The level passed in is multiplied as it stands, so level 1 already costs
                    // base + 100.
                    return base + 100 * L;
                case UpgradeLevelType::SupplyQuantityLevel:
                case UpgradeLevelType::MobilizationOrderLevel:
                    return base + 30 * L;
                case UpgradeLevelType::EarnGoldLevel:
                case UpgradeLevelType::SupplyTimeLevel:
                    return base + 20 * L;
                default:
                    return base;  // bought once, or bought again at the same price
            }
        case BuyType::Ads:
            // An ad row's "price" is the wait until the ad may be watched again.
            return ModelHooks::remainTimeSec
                       ? ModelHooks::remainTimeSec(static_cast<TimeType>(index))
                       : 0;
        default:
            return 0;
    }
}

// Reads the number back from the stat text. If that fails, the level 1 text is tried, and 0 is the
// last resort.
int SpecDataManager::StatAsInt(UpgradeLevelType type) {
    const int index = ToInt(type);
    if (auto v = GameMath::ParseInt(GetUpgradeStats(index))) return *v;
    Debug::LogError("SpecDataManager: the stat of upgrade " + std::string(ToString(type)) +
                    " is no integer; using its first level");
    return GameMath::ParseInt(GetUpgradeStatsLogic(index, 1)).value_or(0);
}

int SpecDataManager::GetMaxCapacityCount() {
    // The same +9 as the stat text, without the detour through text: level 1 gives 10. The sum is
    // made in 64 bits and then limited to the int range.
    return GameMath::SaturateToInt32(
        static_cast<int64_t>(GameDataManager::upgradeLevels[UpgradeLevelType::MaxCapacityLevel]) +
        9);
}

int SpecDataManager::GetMaxEnlistCount() {
    // Level 1 gives 5, by the +4 that the stat text also uses.
    return GameMath::SaturateToInt32(
        static_cast<int64_t>(
            GameDataManager::upgradeLevels[UpgradeLevelType::MaxEnlistCountLevel]) +
        4);
}

float SpecDataManager::GetEnlistTickGap() {
    const int index = ToInt(UpgradeLevelType::EnlistTimeLevel);
    if (auto v = GameMath::ParseFloat(GetUpgradeStats(index))) return *v;
    Debug::LogError("SpecDataManager: the enlist time stat is no number; using its first level");
    // 7 is the level 1 value of the formula, used if even that text cannot be parsed.
    return GameMath::ParseFloat(GetUpgradeStatsLogic(index, 1)).value_or(7.0f);
}

int SpecDataManager::GetSupplyLiftTickGap() {
    return StatAsInt(UpgradeLevelType::SupplyTimeLevel);
}

int SpecDataManager::GetMobilizationCoolTimeTickGap() {
    return StatAsInt(UpgradeLevelType::MobilizationOrderCoolTimeLevel);
}

int SpecDataManager::GetMobilizationOrderActiveGapTime() {
    const int a = StatAsInt(UpgradeLevelType::MobilizationOrderLevel);
    // Medals add a percentage of the stat: level 3 gives 40, and a 10 percent bonus makes it 44.
    const float bonus =
        static_cast<float>(a) * 0.01f * static_cast<float>(GetMedalAddMobilization());
    return a + GameMath::RoundToIntHalfEven(bonus);
}

int SpecDataManager::GetBallSpeed() {
    // A pass speed replaces the upgrade entirely and loses its fraction. A missing hook and an
    // empty result both fall through to the upgrade.
    if (ModelHooks::passTurnSpeed) {
        if (std::optional<float> pass = ModelHooks::passTurnSpeed()) {
            return GameMath::SaturateToInt32(GameMath::TruncToInt64(*pass));
        }
    }
    // Integer division, so the speed moves in whole steps: levels 1 to 20 give 1, level 21 gives
    // 40 / 20 = 2.
    return StatAsInt(UpgradeLevelType::BulletSpeedLevel) / 20;
}

// ---- Ranks and training

int SpecDataManager::GetCurrentPower(int rank) {
    // Ranks start at 1 and the table at 0. A rank outside 1 to 40 counts as power 1, without a log
    // line.
    if (rank < 1 || rank > kRanks) return 1;
    return powers[static_cast<size_t>(rank - 1)];
}

int SpecDataManager::GetCurrentAttack(int rank) {
    if (rank < 1 || rank > kRanks) {
        Debug::LogWarning("SpecDataManager::GetCurrentAttack: rank " + GameMath::IntText(rank) +
                          " is outside 1 to 40; counting training level 1");
        return 1 + 10;
    }
    // The attack is the turn's ball count: a level past what training reaches
    // (set from outside) would make billions of balls.
    const int level = GameDataManager::trainingLevels[static_cast<size_t>(rank - 1)];
    // The count is the level plus 10, so a stored level of 0 or less still gives 11 balls.
    const int clamped = std::clamp(level, 1, GameDefine::maxTrainingLevelDefault);
    if (clamped != level) {
        Debug::LogWarning("SpecDataManager::GetCurrentAttack: training level " +
                          GameMath::IntText(level) + " of rank " + GameMath::IntText(rank) +
                          " is outside 1 to " +
                          GameMath::IntText(GameDefine::maxTrainingLevelDefault) + "; counting " +
                          GameMath::IntText(clamped));
    }
    return clamped + 10;
}

int SpecDataManager::GetAttackPowerStat() {
    return StatAsInt(UpgradeLevelType::TotalAttackPowerLevel);
}

int SpecDataManager::GetBallPower(int rank) {
    // Reads both shared terms anew on each call, including a parse of the stat text; loops over
    // many units should use the other overload.
    return GetBallPower(rank, GetAttackPowerStat(), GetMedalAddPower());
}

int SpecDataManager::GetBallPower(int rank, int attackPowerStat, int medalAddPower) {
    // The attack stat is added before the percentage, so medals raise it too. Power 50 with stat 0
    // and a 20 percent bonus gives 50 + 10 = 60.
    const int64_t pb = static_cast<int64_t>(GetCurrentPower(rank)) + attackPowerStat;
    const float bonus = static_cast<float>(pb) * 0.01f * static_cast<float>(medalAddPower);
    return GameMath::SaturateToInt32(pb + GameMath::RoundToIntHalfEven(bonus));
}

int64_t SpecDataManager::GetTrainingPrice(int rank, int level) {
    if (rank < 1 || rank > kRanks) {
        // Never a free step: a rank outside the table pays the nearest rank's price.
        Debug::LogWarning("SpecDataManager::GetTrainingPrice: rank " + GameMath::IntText(rank) +
                          " is outside 1 to 40");
        rank = std::clamp(rank, 1, kRanks);
    }
    // The rank selects the first price of the series; the level is passed on unchecked.
    return GameUtils::GetDifferencesValue(trainingPrices[static_cast<size_t>(rank - 1)], level);
}

// ---- Medals

namespace {
// Limits a stored level to 0 to 20 before it earns a bonus. The index is not checked here, so
// callers must do it first.
int CountedMedalLevel(int index) {
    return std::clamp(GameDataManager::medalLevels[static_cast<size_t>(index)], 0,
                      SpecDataManager::kMedalLevelCap);
}
}  // namespace

int SpecDataManager::GetMedalStats1(int index) {
    if (index < 1 || index > 9) return 0;
    // Medal 2 at level 3 gives 3 * 5 = 15 percent.
    return CountedMedalLevel(index) * medalFirstBonus[static_cast<size_t>(index)];
}

int SpecDataManager::GetMedalStats2(int index) {
    // Just medals 2 to 4 have a second bonus, and it feeds a different total from their first one.
    if (index < 2 || index > 4) return 0;
    return CountedMedalLevel(index) * medalSecondBonus[static_cast<size_t>(index)];
}

int SpecDataManager::GetMedalAddPower() {
    // With these five medals at level 20 the sum is 20 * 55 = 1100 percent.
    return GetMedalStats1(2) + GetMedalStats1(4) + GetMedalStats1(5) + GetMedalStats1(8) +
           GetMedalStats1(9);
}

int SpecDataManager::GetMedalAddGold() {
    // Medal 2 counts here with its second bonus, while its first goes to power.
    return GetMedalStats1(1) + GetMedalStats1(3) + GetMedalStats1(6) + GetMedalStats2(2);
}

int SpecDataManager::GetMedalAddSupplyQuantity() {
    return GetMedalStats2(4);
}

int SpecDataManager::GetMedalAddMobilization() {
    return GetMedalStats2(3) + GetMedalStats1(7);
}

// The price depends on the sum of the nine medal levels, not on which medal holds them. Levels are
// not limited to kMedalLevelCap here.
int SpecDataManager::GetMedalPrice() {
    int64_t s = 0;
    for (int i = ToInt(MedalType::Medal_1); i <= ToInt(MedalType::Medal_9); ++i) {
        // A damaged negative level would make the draw pay the player.
        s += std::max(0, GameDataManager::medalLevels[static_cast<size_t>(i)]);
    }
    // Both branches meet at a sum of 80, which costs 1000; from there a level adds 5 instead of
    // 10, so 81 costs 1005.
    const int64_t price = s <= 80 ? 200 + 10 * s : 1000 + 5 * (s - 80);
    return GameMath::SaturateToInt32(price);
}

// ---- Stages

int SpecDataManager::GetExtraLines(int stage) {
    if (stage > GameDefine::bossLevelStart) return 0;
    const int e = GameUtils::GetEpisode(stage);
    if (e <= 5) return 0;
    // Integer steps of three episodes: 6 to 8 give 2, 9 to 11 give 3, and 15 to 17 give 5.
    if (e <= 17) return (e - 6) / 3 + 2;
    // Carries on at 6 for episode 18, adds one every six episodes, and stops at 21 from episode
    // 108.
    return std::min(21, (e - 18) / 6 + 6);
}

int SpecDataManager::GetEmptyProbability(int stage) {
    // The special operation is tested before the stage, so these two modes give 0 at any stage.
    const SpecialOperationType op = GameDataManager::specialOperationType;
    if (op == SpecialOperationType::BattleOfHonor || op == SpecialOperationType::KillingField)
        return 0;
    if (stage > GameDefine::bossLevelStart) return 0;
    int e = GameUtils::GetEpisode(stage);
    // Must come before the table read, as it keeps the index below the table's end.
    if (e >= kEmptyProbabilityEpisodes) return 20;
    if (e < 1) {
        Debug::LogWarning("SpecDataManager::GetEmptyProbability: stage " +
                          GameMath::IntText(stage) + " has no episode; using episode 1");
        e = 1;
    }
    // Table values are doubled: episode 1 gives 140 and episode 26 gives 40, then the flat 20
    // applies from 27.
    return 2 * emptyProbability[static_cast<size_t>(e - 1)];
}

// ---- Shop, quests, presents

int SpecDataManager::GetShopPrice(int index) {
    if (!InRange(index, kShopItems)) return 0;
    const auto i = static_cast<size_t>(index);
    // Prices are in cents and given for in-app items alone; any other buy type would read 0.
    return shopBuyType[i] == BuyType::Inapp ? shopPrices[i] : 0;
}

BuyType SpecDataManager::GetShopBuyType(int index) {
    if (!InRange(index, kShopItems)) {
        LogOutOfRange("GetShopBuyType", index);
        return BuyType::Inapp;
    }
    return shopBuyType[static_cast<size_t>(index)];
}

int SpecDataManager::GetInappRewardJewel(int index) {
    // Items outside 1 to 11 grant no jewels. Item 3 grants 1200, and GetInappDivideCount splits
    // its flight into 6 pieces.
    if (index < 1 || index > 11) return 0;
    return inappRewardJewels[static_cast<size_t>(index)];
}

int SpecDataManager::GetInappDivideCount(int index) {
    if (index < 1 || index > 11) return 0;
    return inappDivideCounts[static_cast<size_t>(index)];
}

int SpecDataManager::GetQuestMaxCompletion(int index) {
    if (!InRange(index, kQuests)) {
        LogOutOfRange("GetQuestMaxCompletion", index);
        return 0;
    }
    return questMaxCompletion[static_cast<size_t>(index)];
}

int SpecDataManager::GetQuestPrice(int index) {
    if (!InRange(index, kQuests)) {
        LogOutOfRange("GetQuestPrice", index);
        return 0;
    }
    return questPrices[static_cast<size_t>(index)];
}

int SpecDataManager::GetPresentPrice(int index) {
    if (!InRange(index, kPresents)) {
        LogOutOfRange("GetPresentPrice", index);
        return 0;
    }
    return presentPrices[static_cast<size_t>(index)];
}

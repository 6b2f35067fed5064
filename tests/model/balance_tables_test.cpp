/*
 * Compares the game's balance numbers, such as prices, stat texts, bonuses and per-episode values,
 * with literal expected values. The SpecDataManager functions under test are static and take their
 * input from shared static state: the level arrays of GameDataManager and the callbacks of
 * ModelHooks. A test therefore writes levels or installs a callback first and asks second. The
 * fixture starts each test from a new player's levels, so a test sets just the entries it is
 * about. Several tables also hold damaged input, such as ranks or levels out of range, with the
 * clamped or fallback result it must give.
 */
#include "model/balance_tables.h"

#include <gtest/gtest.h>

#include <climits>

#include "model_test_support.h"

using G = GameDataManager;
using S = SpecDataManager;
using U = UpgradeLevelType;

class SpecDataTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        UseNewPlayerLevels();
    }
};

// Every priced row at its first, second and last level.
TEST_F(SpecDataTest, UpgradePriceSeries) {
    struct Case {
        U row;
        // Prices need 64 bits: at level 999 CriticalPowerLevel costs 99000000 x (1 + 8 x 999 x 998
        // / 2) = 394812891000000.
        int64_t first, second, last;
    };
    // In the coin series s is the price at level 1, and level 2 costs s + s f, so 210000 = 30000 +
    // 30000 x 6 gives f = 6 for MaxCapacityLevel. At its last level, 40, that makes 30000 x (1 + 6
    // x 780) = 140430000. The jewel rows add a fixed step instead: TotalAttackPowerLevel at level
    // 49 costs 200 + 48 x 100 = 5000.
    const Case cases[] = {
        // coin series s + s L f (L - 1) / 2
        {U::MaxCapacityLevel, 30000, 210000, 140430000},
        {U::MaxEnlistCountLevel, 20000, 100000, 30260000},
        {U::EnlistTimeLevel, 20000, 100000, 15220000},
        {U::BulletSpeedLevel, 20000, 100000, 24020000},
        {U::MobilizationOrderCoolTimeLevel, 40000, 360000, 1552360000},
        {U::CriticalChanceLevel, 9900000, 69300000, 288159300000LL},
        {U::CriticalPowerLevel, 99000000, 891000000, 394812891000000LL},
        // jewel steps
        {U::TotalAttackPowerLevel, 200, 300, 5000},
        {U::EarnGoldLevel, 100, 120, 2060},
        {U::SupplyTimeLevel, 70, 90, 650},
        {U::SupplyQuantityLevel, 150, 180, 420},
        {U::MobilizationOrderLevel, 150, 180, 420},
        // flat prices
        {U::NCOAcademyLevel, 1000, 1000, 1000},
        {U::OfficerAcademyLevel, 4000, 4000, 4000},
        {U::OBCLevel, 8000, 8000, 8000},
        {U::OACLevel, 16000, 16000, 16000},
        {U::CSCLevel, 32000, 32000, 32000},
        {U::LuckyBoxStep1, 300, 300, 300},
        {U::LuckyBoxStep2, 900, 900, 900},
        {U::LuckyBoxStep3, 2700, 2700, 2700},
        {U::GeneralMobilization, 8000, 8000, 8000},
        {U::LuckyBoxStep4, 8100, 8100, 8100},
        {U::BattalionCommander, 64000, 64000, 64000},
    };
    for (const auto& c : cases) {
        const int i = ToInt(c.row);
        EXPECT_EQ(S::GetUpgradePrice(i, 1), c.first) << ToString(c.row);
        EXPECT_EQ(S::GetUpgradePrice(i, 2), c.second) << ToString(c.row);
        EXPECT_EQ(S::GetUpgradePrice(i, S::GetUpgradeMax(i)), c.last) << ToString(c.row);
    }
    // Rows run from 0 to 25; a number on either side is priced 0 rather than read from outside the
    // table.
    EXPECT_EQ(S::GetUpgradePrice(26, 1), 0);
    EXPECT_EQ(S::GetUpgradePrice(-1, 1), 0);
}

TEST_F(SpecDataTest, AdRowsArePricedByTheirTimer) {
    EXPECT_EQ(S::GetUpgradePrice(ToInt(U::TwiceGoldTempLevel), 1), 0);  // no timer store yet: ready
    std::vector<TimeType> asked;
    // The fake store answers 100 plus the timer's number, so a price tells which timer was asked:
    // 118 means timer 18, MobilizationReward. The recorded list also shows that one price asks its
    // timer once.
    ModelHooks::remainTimeSec = [&](TimeType t) {
        asked.push_back(t);
        return 100 + ToInt(t);
    };
    EXPECT_EQ(S::GetUpgradePrice(ToInt(U::TwiceGoldTempLevel), 1), 100);
    EXPECT_EQ(S::GetUpgradePrice(ToInt(U::RemoveAdsTempLevel), 1), 101);
    EXPECT_EQ(S::GetUpgradePrice(ToInt(U::MobilizationAds), 1), 118);
    EXPECT_EQ(asked, (std::vector<TimeType>{TimeType::DoubleGoldReward, TimeType::RemoveAdsReward,
                                            TimeType::MobilizationReward}));
}

TEST_F(SpecDataTest, MaximaAndBuyTypes) {
    const int maxima[] = {2,  2,  49, 99, 2, 2, 40, 28, 20, 30, 25, 10, 10,
                          99, 99, 2,  2,  2, 2, 2,  2,  2,  2,  2,  2,  999};
    for (int i = 0; i < 26; ++i) EXPECT_EQ(S::GetUpgradeMax(i), maxima[i]) << i;
    EXPECT_EQ(S::GetUpgradeMax(26), 0);
    // Row numbers are collected as text with a space after each, so one comparison catches both a
    // missing and an extra row. The coin rows are the seven with a series price in
    // UpgradePriceSeries, and the ad rows are the three priced by a timer.
    std::string coin, ads;
    for (int i = 0; i < 26; ++i) {
        if (S::GetUpgradeBuyType(i) == BuyType::Coin) coin += std::to_string(i) + " ";
        if (S::GetUpgradeBuyType(i) == BuyType::Ads) ads += std::to_string(i) + " ";
    }
    EXPECT_EQ(coin, "6 7 8 10 13 14 25 ");
    EXPECT_EQ(ads, "0 1 18 ");
}

// Every stat text at the first, second and last level.
TEST_F(SpecDataTest, UpgradeStatTexts) {
    struct Case {
        U row;
        const char *first, *second, *last;
    };
    // A stat moves one step per level from its level 1 value, so the last text lies max - 1 steps
    // away. BulletSpeedLevel has 25 levels and ends at 20 + 24 = 44, while
    // MobilizationOrderCoolTimeLevel falls by 10 and ends at 1800 - 98 x 10 = 820.
    const Case cases[] = {
        {U::TotalAttackPowerLevel, "0", "1", "48"},
        {U::EarnGoldLevel, "0", "1", "98"},
        {U::MaxCapacityLevel, "10", "11", "49"},
        {U::MaxEnlistCountLevel, "5", "6", "32"},
        {U::EnlistTimeLevel, "7", "6.9", "5.1"},
        {U::SupplyTimeLevel, "900", "890", "610"},
        {U::BulletSpeedLevel, "20", "21", "44"},
        {U::SupplyQuantityLevel, "10", "11", "19"},
        {U::MobilizationOrderLevel, "30", "35", "75"},
        {U::MobilizationOrderCoolTimeLevel, "1800", "1790", "820"},
        {U::CriticalChanceLevel, "0", "1", "98"},
        {U::CriticalPowerLevel, "200", "201", "1198"},
        {U::TwiceGoldTempLevel, "0", "0", "0"},
        {U::NCOAcademyLevel, "0", "0", "0"},
        {U::LuckyBoxStep4, "0", "0", "0"},
        {U::BattalionCommander, "0", "0", "0"},
    };
    for (const auto& c : cases) {
        const int i = ToInt(c.row);
        EXPECT_EQ(S::GetUpgradeStatsLogic(i, 1), c.first) << ToString(c.row);
        EXPECT_EQ(S::GetUpgradeStatsLogic(i, 2), c.second) << ToString(c.row);
        EXPECT_EQ(S::GetUpgradeStatsLogic(i, S::GetUpgradeMax(i)), c.last) << ToString(c.row);
    }
    // Every enlist time from 7 down to 5.1 in steps of a tenth, as the list shows it.
    const char* times[] = {"7", "6.9", "6.8", "6.7", "6.6", "6.5", "6.4", "6.3", "6.2", "6.1",
                           "6", "5.9", "5.8", "5.7", "5.6", "5.5", "5.4", "5.3", "5.2", "5.1"};
    // A tenth has no exact binary form, so a careless conversion would print stray digits. Whole
    // seconds must also lose their decimal part, as in 6 at level 11.
    for (int L = 1; L <= 20; ++L)
        EXPECT_EQ(S::GetUpgradeStatsLogic(ToInt(U::EnlistTimeLevel), L), times[L - 1]);
    EXPECT_EQ(S::GetUpgradeStatsLogic(26, 1), "0");
}

TEST_F(SpecDataTest, CurrentAndNextStatStopAtTheMaximum) {
    const int row = ToInt(U::TotalAttackPowerLevel);
    G::upgradeLevels[row] = 48;
    EXPECT_EQ(S::GetUpgradeStats(row), "47");
    EXPECT_EQ(S::GetUpgradeNextStats(row), "48");
    G::upgradeLevels[row] = 49;
    EXPECT_EQ(S::GetUpgradeStats(row), "48");
    EXPECT_EQ(S::GetUpgradeNextStats(row), "48");
    G::upgradeLevels[row] = 120;  // a damaged level
    EXPECT_EQ(S::GetUpgradeStats(row), "48");
    // Adding 1 to this level would overflow an int, so the next stat must limit the level before
    // it adds.
    G::upgradeLevels[row] = 2147483647;
    EXPECT_EQ(S::GetUpgradeNextStats(row), "48");
}

TEST_F(SpecDataTest, NewPlayerStats) {
    // The typed getters must agree with the texts: apart from the ball speed, each value here is
    // the level 1 text of its row in UpgradeStatTexts.
    EXPECT_EQ(S::GetMaxCapacityCount(), 10);
    EXPECT_EQ(S::GetMaxEnlistCount(), 5);
    EXPECT_EQ(S::GetEnlistTickGap(), 7.0f);
    EXPECT_EQ(S::GetSupplyLiftTickGap(), 900);
    EXPECT_EQ(S::GetUpgradeStats(ToInt(U::SupplyQuantityLevel)), "10");
    EXPECT_EQ(S::GetMobilizationOrderActiveGapTime(), 30);
    EXPECT_EQ(S::GetMobilizationCoolTimeTickGap(), 1800);
    EXPECT_EQ(S::GetUpgradeStats(ToInt(U::CriticalChanceLevel)), "0");
    EXPECT_EQ(S::GetUpgradeStats(ToInt(U::CriticalPowerLevel)), "200");
    EXPECT_EQ(S::GetBallSpeed(), 1);
}

TEST_F(SpecDataTest, BallSpeed) {
    struct Case {
        int level;
        int speed;
    };
    // The speed changes between levels 20 and 21, so both neighbours are tested; 25 is the last
    // level of the row.
    for (auto c : {Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{25, 2}}) {
        G::upgradeLevels[U::BulletSpeedLevel] = c.level;
        EXPECT_EQ(S::GetBallSpeed(), c.speed) << c.level;
    }
    // The callback captures pass by reference, so the later assignments change its answer without
    // installing it again. A value it returns replaces the upgrade's speed. The upgrade still
    // stands at level 25 from the loop, hence the 2 at the end.
    std::optional<float> pass = 4.0f;
    ModelHooks::passTurnSpeed = [&] { return pass; };
    EXPECT_EQ(S::GetBallSpeed(), 4);
    pass = 3.9f;
    EXPECT_EQ(S::GetBallSpeed(), 3);  // cut, not rounded
    pass.reset();
    EXPECT_EQ(S::GetBallSpeed(), 2);  // no pass turn: the upgrade again
}

// a + a x 0.01 x medal bonus, single precision, halves to even.
TEST_F(SpecDataTest, MobilizationOrderDurationWithMedals) {
    struct Case {
        int orderLevel, medal3, medal7;
        int seconds;
    };
    // Medal_3 gives 5 percent a level and Medal_7 gives 10, so the second row has 2 x 5 + 2 x 10 =
    // 30. Precision and rounding mode are part of the expected result: switching to double or to
    // another rounding of halves shifts some rows by a second.
    const Case cases[] = {
        {1, 1, 0, 31},      // 30 x 0.01f x 5 = 1.4999999 -> 1 (exactly 1.5 would give 2)
        {2, 2, 2, 45},      // 35 x 0.01f x 30 = 10.5 exactly -> 10 (halves away would give 11)
        {2, 0, 1, 39},      // 35 x 0.01f x 10 = 3.5 -> 4
        {10, 20, 20, 300},  // 75 x 0.01f x 300 = 225
        {1, 25, 0, 60},     // medal levels past 20 count as 20: 30 x 0.01f x 100 = 29.999998 -> 30
    };
    for (const auto& c : cases) {
        G::upgradeLevels[U::MobilizationOrderLevel] = c.orderLevel;
        G::medalLevels[MedalType::Medal_3] = c.medal3;
        G::medalLevels[MedalType::Medal_7] = c.medal7;
        EXPECT_EQ(S::GetMobilizationOrderActiveGapTime(), c.seconds)
            << c.orderLevel << " " << c.medal3 << " " << c.medal7;
    }
}

TEST_F(SpecDataTest, PowerAndAttackOfARank) {
    // The array is indexed by rank - 1: entry 2 belongs to rank 3 and gives an attack of 10 + 7 =
    // 17, entry 39 to rank 40 and gives 10 + 99 = 109.
    G::trainingLevels[2] = 7;
    G::trainingLevels[39] = 99;
    struct Case {
        int rank, power, attack;
    };
    const Case cases[] = {{1, 1, 11},
                          {2, 2, 11},
                          {3, 3, 17},
                          {5, 6, 11},
                          {20, 90, 11},
                          {21, 100, 11},
                          {40, 670, 109},
                          // outside the table: never read past it
                          {0, 1, 11},
                          {41, 1, 11},
                          {-3, 1, 11},
                          {1000000, 1, 11}};
    for (const auto& c : cases) {
        EXPECT_EQ(S::GetCurrentPower(c.rank), c.power) << c.rank;
        EXPECT_EQ(S::GetCurrentAttack(c.rank), c.attack) << c.rank;
    }
    // A bad rank is logged as well as replaced. The fallback for rank 41 is the lowest result, not
    // that of rank 40, which differs from GetTrainingPrice.
    EXPECT_TRUE(Logged("rank 41 is outside 1 to 40"));
}

TEST_F(SpecDataTest, AttackOfATrainingLevelOutsideTraining) {
    const struct {
        int level, attack;
    } cases[] = {{INT_MAX, 109}, {100, 109}, {0, 11}, {-5, 11}, {INT_MIN, 11}};
    // Attack is 10 plus the level held within 1 to 99, so 100 gives 109 and 0 gives 11. INT_MAX
    // checks that the limit comes before the addition, which would otherwise overflow.
    for (const auto& c : cases) {
        G::trainingLevels[0] = c.level;
        EXPECT_EQ(S::GetCurrentAttack(1), c.attack) << c.level;
    }
    EXPECT_TRUE(Logged("training level 100 of rank 1 is outside 1 to 99"));
}

TEST_F(SpecDataTest, TrainingPrices) {
    struct Case {
        int rank, level;
        int64_t price;
    };
    // A price is the rank's level 1 price times 1 + L (L - 1) / 2: rank 1 at level 10 costs 200 x
    // 46 = 9200. At level 99 the factor is 4852, which takes rank 40 past 32 bits.
    const Case cases[] = {
        {1, 1, 200},
        {1, 2, 400},
        {1, 10, 9200},
        {1, 99, 970400},
        {10, 1, 6400},
        {20, 3, 1024000},
        {38, 10, 3107254000LL},
        {40, 1, 126048150},
        {40, 2, 252096300},
        {40, 99, 611585623800LL},
        {0, 1, 200},
        {41, 1, 126048150},  // outside the table: the nearest rank, never free
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::GetTrainingPrice(c.rank, c.level), c.price) << c.rank << " " << c.level;
}

TEST_F(SpecDataTest, MedalBonuses) {
    for (int i = 1; i <= 9; ++i) G::medalLevels[static_cast<size_t>(i)] = i;  // medal k at level k
    // Dividing an entry by its position gives the bonus per level: 180 / 9 = 20 for Medal_9, and 4
    // / 2 = 2 for the second bonus of Medal_2.
    const int first[] = {0, 3, 10, 15, 20, 50, 60, 70, 120, 180};
    const int second[] = {0, 0, 4, 15, 20, 0, 0, 0, 0, 0};
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(S::GetMedalStats1(i), first[i]) << i;
        EXPECT_EQ(S::GetMedalStats2(i), second[i]) << i;
    }
    EXPECT_EQ(S::GetMedalStats1(10), 0);
    EXPECT_EQ(S::GetMedalStats1(-1), 0);
    // The totals can mix both columns: the 4 in the gold sum is the second bonus of Medal_2, whose
    // first bonus, 10, goes into power.
    EXPECT_EQ(S::GetMedalAddPower(), 10 + 20 + 50 + 120 + 180);
    EXPECT_EQ(S::GetMedalAddGold(), 3 + 15 + 60 + 4);
    EXPECT_EQ(S::GetMedalAddSupplyQuantity(), 20);
    EXPECT_EQ(S::GetMedalAddMobilization(), 15 + 70);

    G::medalLevels[MedalType::Medal_9] = 35;  // counts as 20
    EXPECT_EQ(S::GetMedalStats1(9), 400);
    G::medalLevels[MedalType::Medal_9] = -4;  // damaged: counts as 0
    EXPECT_EQ(S::GetMedalStats1(9), 0);
}

TEST_F(SpecDataTest, MedalPriceBySumOfLevels) {
    struct Case {
        std::array<int, 9> levels;
        int price;
    };
    // The price follows the sum of the nine levels, whichever medals hold them: 200 plus 10 per
    // level up to a sum of 80, then 5 per level. A sum of 79 gives 990, 81 gives 1005, and the
    // full 180 gives 1000 + 100 x 5 = 1500.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 200},      {{1, 0, 0, 0, 0, 0, 0, 0, 0}, 210},
        {{20, 20, 20, 19, 0, 0, 0, 0, 0}, 990},  {{20, 20, 20, 20, 0, 0, 0, 0, 0}, 1000},
        {{20, 20, 20, 20, 1, 0, 0, 0, 0}, 1005}, {{20, 20, 20, 20, 20, 20, 20, 20, 20}, 1500},
        {{-50, 0, 0, 0, 0, 0, 0, 0, 0}, 200},  // a damaged level never lowers the price
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 9; ++i)
            G::medalLevels[static_cast<size_t>(i + 1)] = c.levels[static_cast<size_t>(i)];
        G::medalLevels[MedalType::MedalBuy] = 99;  // the purchase row is no medal
        EXPECT_EQ(S::GetMedalPrice(), c.price);
    }
}

TEST_F(SpecDataTest, ExtraLinesByEpisode) {
    struct Case {
        int stage, lines;
    };
    // Pairs such as 50 and 51 or 1070 and 1071 sit on either side of a step, so a shift by one
    // episode fails. The 21 reached at 1071 still holds at 9990, while the numbers above 1000000
    // get no extra lines.
    const Case cases[] = {{1, 0},     {50, 0},    {51, 2},      {80, 2},     {81, 3},
                          {170, 5},   {171, 6},   {230, 6},     {231, 7},    {1070, 20},
                          {1071, 21}, {9990, 21}, {1000001, 0}, {1000018, 0}};
    for (const auto& c : cases) EXPECT_EQ(S::GetExtraLines(c.stage), c.lines) << c.stage;
}

TEST_F(SpecDataTest, EmptyCellWeightByEpisode) {
    struct Case {
        int stage, weight;
    };
    // The weight drops by 20 every 30 episodes until it is 40 at 151; the next drop, to 20, waits
    // until 261. Zero and negative numbers get the weight of episode 1.
    const Case cases[] = {{1, 140},     {30, 140}, {31, 120},  {61, 100}, {91, 80},
                          {121, 60},    {151, 40}, {260, 40},  {261, 20}, {9990, 20},
                          {1000005, 0}, {0, 140},  {-500, 140}};
    for (const auto& c : cases) EXPECT_EQ(S::GetEmptyProbability(c.stage), c.weight) << c.stage;

    // These two operations override the episode, which alone would give 140.
    for (auto op : {SpecialOperationType::BattleOfHonor, SpecialOperationType::KillingField}) {
        G::specialOperationType = op;
        EXPECT_EQ(S::GetEmptyProbability(1), 0) << ToString(op);
    }
    G::specialOperationType = SpecialOperationType::GoldSupply;
    EXPECT_EQ(S::GetEmptyProbability(1), 140);
}

TEST_F(SpecDataTest, ShopQuestAndPresentTables) {
    EXPECT_EQ(S::GetShopPrice(0), 999);
    EXPECT_EQ(S::GetShopPrice(2), 100);
    EXPECT_EQ(S::GetShopPrice(9), 15999);
    EXPECT_EQ(S::GetShopPrice(15), 5999);
    EXPECT_EQ(S::GetShopPrice(16), 0);
    EXPECT_EQ(S::GetShopPrice(-1), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(S::GetShopBuyType(i), BuyType::Inapp);

    // Both lists are ordered by shop number and have a 17th entry, 16, that lies past the last
    // shop type and must give 0.
    const int jewels[] = {0,     1000, 110,   1200, 2600, 5600, 12000, 8000, 16000,
                          32000, 4000, 24000, 0,    0,    0,    0,     0};
    const int pieces[] = {0, 5, 2, 6, 11, 16, 21, 18, 23, 28, 9, 25, 0, 0, 0, 0, 0};
    for (int i = 0; i <= 16; ++i) {
        EXPECT_EQ(S::GetInappRewardJewel(i), jewels[i]) << i;
        EXPECT_EQ(S::GetInappDivideCount(i), pieces[i]) << i;
    }
    EXPECT_EQ(S::GetInappRewardJewel(-1), 0);

    const int targets[] = {500, 2000, 2400, 1, 10, 500, 10, 10, 100};
    const int rewards[] = {50, 20, 10, 30, 40, 30, 20, 20, 40};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(S::GetQuestMaxCompletion(i), targets[i]);
        EXPECT_EQ(S::GetQuestPrice(i), rewards[i]);
    }
    EXPECT_EQ(S::GetQuestMaxCompletion(9), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(S::GetPresentPrice(i), 10);
    EXPECT_EQ(S::GetPresentPrice(4), 0);
}

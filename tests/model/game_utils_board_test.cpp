/*
 * Checks the rules that read the player's board, levels, purchases and season record. The inputs
 * are static fields of GameDataManager, the hooks in ModelHooks and the test clock: a test writes
 * these first, then calls a GameUtils function that takes little or nothing as arguments. Because
 * that state outlives a single case, table-driven tests refill every field they depend on before
 * each row. Many rows hold damaged or extreme values, to show that lookups stay inside their
 * tables and sums saturate.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/balance_tables.h"
#include "model/game_utils.h"
#include "model_test_support.h"
#include "platform/testing/harness.h"

using G = GameDataManager;
using U = UpgradeLevelType;

// Gives each test new-player levels on top of the base setup. Tests lean on this:
// CheckTrainingOverLv1(5) is expected to be false without its level being set here.
class GameUtilsBoardTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        UseNewPlayerLevels();
    }
    // Replaces the whole board: cells not listed become 0, which means empty, so no piece is left
    // from an earlier case. The cell number is used directly as an index and must lie in 0 to 48.
    static void SetBoard(const std::map<int, int>& pieces) {
        G::itemLevels.fill(0);
        for (auto [cell, rank] : pieces) G::itemLevels[static_cast<size_t>(cell)] = rank;
    }
};

TEST_F(GameUtilsBoardTest, HighestLowestAndPairRanks) {
    struct Case {
        std::map<int, int> board;
        int highest, lowest, lowestIndex, lowestPair;
    };
    // An empty board reports highest rank 1 but lowest rank 0, index -1 and pair 0. Among equal
    // lowest ranks the first cell wins, so cells 20 and 48 give 20. The pair rank is the lowest
    // rank found at least twice: with 9, 4, 9, 4, 1 the lone 1 is passed over and the answer is 4.
    const Case cases[] = {
        {{}, 1, 0, -1, 0},
        {{{3, 40}, {10, 40}, {48, 40}}, 40, 40, 3, 40},
        {{{3, 40}}, 40, 40, 3, 0},
        {{{5, 3}, {1, 5}, {7, 5}}, 5, 3, 5, 5},
        {{{0, 7}, {48, 2}, {20, 2}}, 7, 2, 20, 2},
        {{{0, 9}, {1, 4}, {2, 9}, {3, 4}, {4, 1}}, 9, 1, 4, 4},
        {{{6, 45}}, 40, 40, 6, 0},  // a damaged rank past 40 is held to 40
    };
    for (const auto& c : cases) {
        SetBoard(c.board);
        EXPECT_EQ(GameUtils::GetHighestRank(), c.highest);
        EXPECT_EQ(GameUtils::GetLowestRank(), c.lowest);
        EXPECT_EQ(GameUtils::GetLowestRankIndex(), c.lowestIndex);
        EXPECT_EQ(GameUtils::GetLowestPairRank(), c.lowestPair);
    }
}

namespace {
// The least a scene piece needs here: a component that the hook can find under a cell and read a
// rank from.
struct PieceStub : Behaviour {
    int rank = 0;
};
}  // namespace

TEST_F(GameUtilsBoardTest, UniteConditionCountsTheScenePieces) {
    SetBoard({{0, 2}, {1, 2}, {2, 5}});
    EXPECT_TRUE(GameUtils::IsUniteCondition());  // no scene board yet: the stored ranks
    SetBoard({{0, 2}, {1, 3}});
    EXPECT_FALSE(GameUtils::IsUniteCondition());

    // From here on the scene is built. Once the cell handles and the hook exist, the check takes
    // its ranks from the scene pieces and no longer from itemLevels.
    Harness h;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 49; ++i) {
        cells.push_back(&h.scene().CreateGameObject("Cell" + std::to_string(i)));
        // The position in G::cells is the cell number, so objects and handles must be filled in
        // the same order.
        G::cells[static_cast<size_t>(i)] = cells.back()->handle();
    }
    // A cell without a piece answers nullopt, which keeps it apart from a cell that holds a rank.
    ModelHooks::pieceRankInCell = [](const GameObject& cell) -> std::optional<int> {
        if (auto* p = cell.GetComponentInChildren<PieceStub>(true)) return p->rank;
        return std::nullopt;
    };
    // Parents the piece to its cell, because the hook searches the children of the cell.
    auto put = [&](int cell, int rank) {
        h.scene()
            .CreateGameObject("Piece", cells[static_cast<size_t>(cell)])
            .AddComponent<PieceStub>()
            .rank = rank;
    };
    SetBoard({{0, 2}, {1, 2}});
    put(0, 2);
    EXPECT_FALSE(GameUtils::IsUniteCondition());  // the stored pair is not on the board yet
    // The second rank 2 stands in cell 30, where the stored board has nothing. The result turns
    // true all the same, so a pair counts wherever its pieces stand in the scene.
    put(30, 2);
    EXPECT_TRUE(GameUtils::IsUniteCondition());
}

// attack(r) x (p + b + round((p + b) x 0.01 x medal power)), single precision, halves to even.
TEST_F(GameUtilsBoardTest, FirePower) {
    struct Case {
        const char* what;
        std::map<int, int> board;     // cell -> rank
        int attackLevel;              // TotalAttackPowerLevel
        std::map<int, int> medals;    // MedalType -> level
        std::map<int, int> training;  // rank -> level
        int firePower;
    };
    // With training at level 1 each unit multiplies its balls by 11, and at level 8 by 18. In the
    // rank 5 row the medal bonus of 2.5 rounds to 2, so 50 + 2 = 52 balls and a fire power of 11 x
    // 52 = 572.
    const Case cases[] = {
        {"empty board", {}, 1, {}, {}, 0},
        {"ranks 1, 2, 3", {{0, 1}, {5, 2}, {9, 3}}, 1, {}, {}, 11 * 1 + 11 * 2 + 11 * 3},
        // p + b = 6 + 44 = 50; 50 x 0.01f = 0.5; x 5 = 2.5 exactly -> 2 (halves away would give 3:
        // 583)
        {"exact half goes to even", {{0, 5}}, 45, {{2, 1}}, {}, 11 * 52},
        // p + b = 4 + 1 = 5; 5 x 0.01f x 30 = 1.4999999 in single precision -> 1 (exact 1.5 would
        // give 2: 77)
        {"single precision below the half", {{0, 4}}, 2, {{2, 6}}, {}, 11 * 6},
        // p + b = 50 + 0; 50 x 0.01f x 15 = 7.5 -> 8
        {"odd half goes up", {{0, 15}}, 1, {{4, 3}}, {}, 11 * 58},
        {"training adds balls", {{0, 10}}, 1, {}, {{10, 8}}, 18 * 22},
        {"24 units of rank 40 at the top of everything",
         {},
         49,
         {{2, 20}, {4, 20}, {5, 20}, {8, 20}, {9, 20}},
         {{40, 99}},
         22539456},
    };
    for (const auto& c : cases) {
        SetBoard(c.board);
        // This row is picked by the start of its name and fills all 49 cells, though only 24 of
        // them count. Renaming the row would leave the board empty and the fire power 0.
        if (std::string(c.what).starts_with("24 units")) G::itemLevels.fill(40);
        G::upgradeLevels[U::TotalAttackPowerLevel] = c.attackLevel;
        // Medals and training go back to their base before the row's own levels are applied;
        // otherwise a bonus from the row before would carry over.
        G::medalLevels.fill(0);
        for (auto [m, l] : c.medals) G::medalLevels[static_cast<size_t>(m)] = l;
        G::trainingLevels.fill(1);
        // Training is stored by rank minus one, so rank 10 is entry 9, while medals are indexed by
        // their type directly.
        for (auto [r, l] : c.training) G::trainingLevels[static_cast<size_t>(r - 1)] = l;
        EXPECT_EQ(GameUtils::GetFirePower(), c.firePower) << c.what;
    }
}

TEST_F(GameUtilsBoardTest, FirePowerOfAFullMixedBoardCountsOnlyTheTop24) {
    // Cells 0 to 39 hold ranks 1 to 40 and cells 40 to 48 repeat ranks 1 to 9. The repeats are too
    // low for the top 24, so they must not change the sum.
    for (int i = 0; i < 49; ++i) G::itemLevels[static_cast<size_t>(i)] = i % 40 + 1;
    // Levels run from 1 to 7 and differ between neighbouring ranks (rank 40 has 40 % 7 + 1 = 6),
    // so reading the level of the wrong rank would shift the total.
    for (int r = 1; r <= 40; ++r) G::trainingLevels[static_cast<size_t>(r - 1)] = r % 7 + 1;
    G::upgradeLevels[U::TotalAttackPowerLevel] = 13;  // b = 12
    G::medalLevels[MedalType::Medal_2] = 3;           // 15
    G::medalLevels[MedalType::Medal_8] = 2;           // 30: 45 % in all
    // Units: ranks 40 down to 17. Ball powers 989 (40), 919 (39), 853 (38) ...
    EXPECT_EQ(SpecDataManager::GetBallPower(40), 989);
    EXPECT_EQ(SpecDataManager::GetBallPower(39), 919);
    EXPECT_EQ(SpecDataManager::GetBallPower(38), 853);
    EXPECT_EQ(GameUtils::GetFirePower(), 146766);
}

TEST_F(GameUtilsBoardTest, FirePowerOfDamagedRanksStaysInsideTheTables) {
    // GetHighestRank holds a rank past 40 to 40, but fire power treats it as the weakest unit, so
    // two such pieces give 11 + 11.
    SetBoard({{0, 41}, {1, 1000}});
    // Each counts as power 1 and training level 1: 11 x (1 + 0).
    EXPECT_EQ(GameUtils::GetFirePower(), 22);
}

TEST_F(GameUtilsBoardTest, TrainingAndQuestChecks) {
    G::trainingLevels[4] = 2;
    // The argument is the zero-based index, so 4 asks about rank 5. Index 40 is one past the last
    // rank and answers false, as does -1.
    EXPECT_TRUE(GameUtils::CheckTrainingOverLv1(4));
    EXPECT_FALSE(GameUtils::CheckTrainingOverLv1(5));
    EXPECT_FALSE(GameUtils::CheckTrainingOverLv1(40));
    EXPECT_FALSE(GameUtils::CheckTrainingOverLv1(-1));

    // The goal of this quest is 500, and the progress is compared as it stands: 499.9 is not
    // rounded up.
    G::questCompletion[QuestType::MergeRankQuest] = 499.9f;
    EXPECT_FALSE(GameUtils::CheckQuestCompletion(0));
    G::questCompletion[QuestType::MergeRankQuest] = 500.0f;
    EXPECT_TRUE(GameUtils::CheckQuestCompletion(0));
    G::questCompletion[QuestType::StageClear] = 1.0f;
    EXPECT_TRUE(GameUtils::CheckQuestCompletion(3));
    EXPECT_FALSE(GameUtils::CheckQuestCompletion(9));
    EXPECT_FALSE(GameUtils::CheckQuestCompletion(-1));
}

TEST_F(GameUtilsBoardTest, ColourBands) {
    // Both edges of each band are listed. Ranks 1 to 20 share band 0, then every five ranks move
    // one band up; rank 0, an empty cell, also falls in band 0.
    const std::pair<int, int> cases[] = {{1, 0},  {20, 0}, {21, 1}, {25, 1}, {26, 2}, {30, 2},
                                         {31, 3}, {35, 3}, {36, 4}, {40, 4}, {0, 0}};
    for (auto [rank, band] : cases) EXPECT_EQ(GameUtils::GetBgColorStep(rank), band) << rank;
}

TEST_F(GameUtilsBoardTest, PriceSeries) {
    // The price is base + base x n(n - 1) / 2. At level 99 that is 200 + 200 x 4851 = 970,400.
    EXPECT_EQ(GameUtils::GetDifferencesValue(200, 1), 200);
    EXPECT_EQ(GameUtils::GetDifferencesValue(200, 2), 400);
    EXPECT_EQ(GameUtils::GetDifferencesValue(200, 99), 970400);
    // The third argument multiplies the growing part only: 30,000 + 30,000 x 6 x 741 =
    // 133,410,000, where 741 is 39 x 38 / 2.
    EXPECT_EQ(GameUtils::GetDifferencesValueForUpgrade(30000, 39, 6), 133410000);
    EXPECT_EQ(GameUtils::GetDifferencesValueForUpgrade(99000000, 999, 8), 394812891000000LL);
    // A damaged level saturates instead of wrapping to a negative price.
    EXPECT_EQ(GameUtils::GetDifferencesValueForUpgrade(99000000, 2000000000, 8),
              INT64_MAX / 2 + 99000000);
}

TEST_F(GameUtilsBoardTest, AcademyStep) {
    struct Case {
        int officer, obc, oac, csc, battalion, step;
    };
    // The furthest school above level 1 decides the step, whatever the earlier ones say: the last
    // row has only the battalion commander raised and still gives 6.
    const Case cases[] = {{1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 2}, {2, 2, 1, 1, 1, 3},
                          {2, 2, 2, 1, 1, 4}, {2, 2, 2, 2, 1, 5}, {2, 2, 2, 2, 2, 6},
                          {1, 1, 1, 1, 2, 6}};
    for (const auto& c : cases) {
        G::upgradeLevels[U::OfficerAcademyLevel] = c.officer;
        G::upgradeLevels[U::OBCLevel] = c.obc;
        G::upgradeLevels[U::OACLevel] = c.oac;
        G::upgradeLevels[U::CSCLevel] = c.csc;
        G::upgradeLevels[U::BattalionCommander] = c.battalion;
        EXPECT_EQ(GameUtils::CheckAcademyStep(), c.step);
    }
}

TEST_F(GameUtilsBoardTest, GoldLuckyBox) {
    struct Case {
        const char* what;
        std::map<int, int> board;
        std::map<int, int> training;  // rank -> level
        int64_t highestPrice, reward;
    };
    // The price is the highest over the ranks up to the best one on the board, and the reward is a
    // quarter of it but at least 100,000. Rank 10 costs 6,400, whose quarter is 1,600, so the
    // minimum applies. Rank 20 at level 3 costs 1,024,000 and gives 256,000. An empty board counts
    // as rank 1.
    const Case cases[] = {
        {"new player, highest rank 10", {{0, 10}, {1, 3}}, {}, 6400, 100000},
        {"empty board: rank 1 only", {}, {}, 200, 100000},
        {"rank 20 at level 3", {{0, 20}}, {{20, 3}}, 1024000, 256000},
        {"training of ranks above the board does not count",
         {{0, 20}},
         {{20, 3}, {40, 99}},
         1024000,
         256000},
        // 3,107,254,000 is not a float: it becomes 3,107,254,016, a quarter of which is 776,813,504
        {"single precision rounds the price", {{0, 38}}, {{38, 10}}, 3107254000LL, 776813504LL},
        {"rank 40 at level 99", {{0, 40}}, {{40, 99}}, 611585623800LL, 152896405504LL},
    };
    for (const auto& c : cases) {
        SetBoard(c.board);
        G::trainingLevels.fill(1);
        for (auto [r, l] : c.training) G::trainingLevels[static_cast<size_t>(r - 1)] = l;
        EXPECT_EQ(GameUtils::GetHighestTrainingPrice(), c.highestPrice) << c.what;
        EXPECT_EQ(GameUtils::GetGoldLuckyBoxReward(), c.reward) << c.what;
    }
}

TEST_F(GameUtilsBoardTest, ShopRowsAndPackOffers) {
    // With nothing bought, all four rows are off.
    EXPECT_FALSE(GameUtils::CheckEnablePersonalityEduation());
    EXPECT_FALSE(GameUtils::CheckEnableStageVIP());
    EXPECT_FALSE(GameUtils::CheckEnableSpecialWeaponVIP());
    EXPECT_FALSE(GameUtils::CheckEnableSpecialPromotion());

    G::isStarterPackPurchased = true;
    EXPECT_TRUE(GameUtils::CheckEnablePersonalityEduation());
    EXPECT_TRUE(GameUtils::CheckEnableStageVIP());
    EXPECT_FALSE(GameUtils::CheckEnableSpecialWeaponVIP());  // needs a second purchase too
    EXPECT_FALSE(GameUtils::CheckEnableSpecialPromotion());
    G::isBronzePackPurchased = true;
    EXPECT_TRUE(GameUtils::CheckEnableSpecialWeaponVIP());
    EXPECT_TRUE(GameUtils::CheckEnableSpecialPromotion());

    // Clears the packs, so what follows shows that each VIP or promotion purchase switches on its
    // own row without any pack.
    G::ResetForTests();
    G::stageVipPurchased = true;  // without remove-ads or the starter pack
    EXPECT_TRUE(GameUtils::CheckEnableStageVIP());
    EXPECT_FALSE(GameUtils::CheckEnableSpecialWeaponVIP());
    G::specialWeaponVipPurchased = true;
    G::specialPromotionPurchased = true;
    EXPECT_TRUE(GameUtils::CheckEnableSpecialWeaponVIP());
    EXPECT_TRUE(GameUtils::CheckEnableSpecialPromotion());

    G::ResetForTests();
    // The pack offers stay hidden until three plays have followed a purchase; 2 is the last count
    // that hides them.
    for (int plays : {0, 2}) {
        G::playCountAfterPurchase = plays;
        EXPECT_TRUE(GameUtils::CheckDisableSpecialPack()) << plays;
        EXPECT_TRUE(GameUtils::CheckDisablePremiumPack()) << plays;
        EXPECT_TRUE(GameUtils::CheckDisablePlatinumPack()) << plays;
        EXPECT_TRUE(GameUtils::CheckDisableBronzePack()) << plays;
    }
    G::playCountAfterPurchase = 3;
    EXPECT_FALSE(GameUtils::CheckDisableSpecialPack());
    EXPECT_FALSE(GameUtils::CheckDisablePremiumPack());
    EXPECT_FALSE(GameUtils::CheckDisablePlatinumPack());
    EXPECT_FALSE(GameUtils::CheckDisableBronzePack());
    // Buying a pack hides that pack alone, so the premium offer stays visible although its
    // neighbours are gone.
    G::isSpecialPackPurchased = true;
    G::isPlatinumPackPurchased = true;
    EXPECT_TRUE(GameUtils::CheckDisableSpecialPack());
    EXPECT_FALSE(GameUtils::CheckDisablePremiumPack());
    EXPECT_TRUE(GameUtils::CheckDisablePlatinumPack());
}

TEST_F(GameUtilsBoardTest, SeasonalWindowEndsAtLocalMidnightOfTheEndDate) {
    // The numbers after the leading flag are day, month and year, and a two-digit year counts from
    // 2000.
    SeasonEventRecord record{1, 31, 2, 26, {}, {}, {}};  // 31 February 2026 -> 28 February
    std::optional<SeasonEventRecord> document = record;
    // The hook holds document by reference, so later edits to it are what the next GameUtils call
    // sees.
    ModelHooks::seasonEvent = [&] { return document; };
    const int64_t offset = 9 * 3600;
    clock.SetUtcOffset(offset);
    // The end is written as if local time were UTC. With the offset of nine hours it falls at
    // 15:00 UTC on the day before.
    const double end = static_cast<double>(Clock::FromCalendar(2026, 2, 28));  // local wall time

    struct Case {
        double localNow;
        int32_t remain;
        bool hidden;
    };
    const Case cases[] = {
        {end - 86400.0, 86400, false},
        {end - 1.0, 1, false},
        {end - 0.5, 0, true},  // fraction cut: no time left
        {end, 0, true},
        {end + 10.0, -10, true},
    };
    for (const auto& c : cases) {
        // The clock takes UTC, so the offset is removed here and GameUtils has to add it back to
        // arrive at localNow.
        clock.SetUtc(c.localNow - static_cast<double>(offset));
        EXPECT_EQ(GameUtils::GetSeasonEventRemainTick(), c.remain) << c.localNow - end;
        EXPECT_EQ(GameUtils::CheckDisableSeasonalPack(), c.hidden) << c.localNow - end;
    }

    // A hundred seconds remain, so the window itself is open and each check below has just one
    // reason to hide the pack.
    clock.SetUtc(end - 100.0 - static_cast<double>(offset));
    G::isSeasonalPackPurchased = true;
    EXPECT_TRUE(GameUtils::CheckDisableSeasonalPack());
    // Cleared again, so that the purchase can't hide the effect of the flag.
    G::isSeasonalPackPurchased = false;
    document->EnableSeasonalPack = 2;
    EXPECT_TRUE(GameUtils::CheckDisableSeasonalPack());
    // An empty record and a missing hook are different states, but both must hide the pack.
    document.reset();
    EXPECT_TRUE(GameUtils::CheckDisableSeasonalPack());
    ModelHooks::seasonEvent = nullptr;
    EXPECT_TRUE(GameUtils::CheckDisableSeasonalPack());
    EXPECT_EQ(GameUtils::GetSeasonEventRemainTick(), 0);
}

TEST_F(GameUtilsBoardTest, SeasonalEndDateIsClampedIntoTheCalendar) {
    std::optional<SeasonEventRecord> document;
    ModelHooks::seasonEvent = [&] { return document; };
    clock.SetUtc(static_cast<double>(Clock::FromCalendar(2026, 1, 1)));
    struct Case {
        int year, month, day;
        int endYear, endMonth, endDay;
    };
    // The month is held to 1 to 12 first and the day then to the length of that month: 13 and 40
    // become 31 December, and 31 February becomes the 29th in the leap year 2028.
    const Case cases[] = {
        {26, 2, 31, 2026, 2, 28},   {28, 2, 31, 2028, 2, 29}, {26, 0, 15, 2026, 1, 15},
        {26, 13, 40, 2026, 12, 31}, {26, 4, 0, 2026, 4, 1},   {26, -3, -3, 2026, 1, 1},
    };
    for (const auto& c : cases) {
        document = SeasonEventRecord{1, c.day, c.month, c.year, {}, {}, {}};
        // This plain difference is right only with no UTC offset, so the test sets none.
        const int64_t expected =
            Clock::FromCalendar(c.endYear, c.endMonth, c.endDay) - Clock::FromCalendar(2026, 1, 1);
        EXPECT_EQ(GameUtils::GetSeasonEventRemainTick(), expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(GameUtilsBoardTest, SeasonalWindowPast2038) {
    std::optional<SeasonEventRecord> document =
        SeasonEventRecord{1, 1, 1, 40, {}, {}, {}};  // 2040-01-01
    ModelHooks::seasonEvent = [&] { return document; };
    // Noon on the last day before the end leaves 12 hours. Both moments lie beyond what a signed
    // 32-bit count of seconds since 1970 can hold, so only their difference may be narrowed.
    clock.SetUtc(static_cast<double>(Clock::FromCalendar(2039, 12, 31, 12)));
    EXPECT_EQ(GameUtils::GetSeasonEventRemainTick(), 12 * 3600);
    EXPECT_FALSE(GameUtils::CheckDisableSeasonalPack());
    document->EndYear = 3000;  // far away: saturates rather than wraps
    EXPECT_EQ(GameUtils::GetSeasonEventRemainTick(), INT32_MAX);
}

TEST_F(GameUtilsBoardTest, ShopRowToPackageOffer) {
    using P = PackagePurchaseType;
    // Rows 0 and 1 and rows 7 to 15 lead to an offer. Everything between or outside them, negative
    // indexes included, must give None.
    const std::pair<int, P> cases[] = {
        {0, P::RemoveAd},
        {1, P::StarterPack},
        {2, P::None},
        {3, P::None},
        {4, P::None},
        {5, P::None},
        {6, P::None},
        {7, P::SpecialPack},
        {8, P::PremiumPack},
        {9, P::PlatinumPack},
        {10, P::BronzePack},
        {11, P::Seasonal},
        {12, P::PersonalityEducation},
        {13, P::StageVIP},
        {14, P::SpecialWeaponVIP},
        {15, P::SpecialPromotion},
        {16, P::None},
        {-1, P::None},
        {1000, P::None},
    };
    for (auto [index, type] : cases)
        EXPECT_EQ(GameUtils::ConvertItemIndexToPackageType(index), type) << index;
    // Sweeps indexes the table above doesn't list as well, such as 17 to 39.
    for (int i = -5; i < 40; ++i)
        EXPECT_NE(GameUtils::ConvertItemIndexToPackageType(i), P::Diamond_2);
}

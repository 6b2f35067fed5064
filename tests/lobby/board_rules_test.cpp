/*
 * Checks the lobby board's value-only rules without building a scene: what dropping one rank on
 * another does, how far a merge raises a rank, and which merges count for a quest or an
 * achievement. Most tests feed tables of inputs to free functions. The draw tests also depend on
 * the shared Random stream, so they seed it before they compare or count anything.
 */
#include "lobby/board_rules.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace {

struct DropCase {
    int first;
    // 0 stands for an empty target, which is why those rows expect Move.
    int second;
    BoardDropAction action;
    int mergedRank;  // with step 1, for merges
};

class DropRuleTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropRuleTest, DecidesByRank) {
    const DropCase& c = GetParam();
    EXPECT_EQ(DecideSwapOrUnite(c.first, c.second), c.action);
    // Swap and Move rows carry 0 as a filler rank, so the merged rank is compared for merges
    // alone.
    if (c.action == BoardDropAction::Merge) {
        EXPECT_EQ(MergedRank(c.second, 1), c.mergedRank);
    }
}

// 39 with 39 is the last pair that merges; 40 with 40 swaps because 40 is the top rank.
INSTANTIATE_TEST_SUITE_P(Ranks, DropRuleTest,
                         ::testing::Values(DropCase{1, 1, BoardDropAction::Merge, 2},
                                           DropCase{20, 20, BoardDropAction::Merge, 21},
                                           DropCase{39, 39, BoardDropAction::Merge, 40},
                                           DropCase{40, 40, BoardDropAction::Swap, 0},
                                           DropCase{5, 7, BoardDropAction::Swap, 0},
                                           DropCase{40, 39, BoardDropAction::Swap, 0},
                                           DropCase{5, 0, BoardDropAction::Move, 0},
                                           DropCase{40, 0, BoardDropAction::Move, 0}));

// 39 + 2 would be 41 and is held at 40, while 38 + 2 lands on 40 exactly.
TEST(MergedRankTest, TwoStepsStopAtTheTop) {
    EXPECT_EQ(MergedRank(39, 2), 40);
    EXPECT_EQ(MergedRank(38, 2), 40);
    EXPECT_EQ(MergedRank(20, 2), 22);
}

TEST(PromotionDrawTest, RangeIsFiftyForTwoPercent) {
    EXPECT_EQ(SpecialPromotionDrawRange(), 50);
}

TEST(PromotionDrawTest, NoDrawUnlessOwnedAndOn) {
    for (auto [owned, on] : {std::pair{false, false}, {true, false}, {false, true}}) {
        Random::ResetForTests(7);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(DrawMergeStep(owned, on), 1);
        // The gameplay stream was never drawn from.
        const int next = Random::Range(0, 1000000);
        // With the same seed the first draw must repeat; had the 2000 calls consumed a number, the
        // stream would stand further on.
        Random::ResetForTests(7);
        EXPECT_EQ(Random::Range(0, 1000000), next) << owned << on;
    }
}

TEST(PromotionDrawTest, AboutOneMergeInFiftyWhenOwnedAndOn) {
    Random::ResetForTests(11);
    const int n = 20000;
    int twos = 0;
    for (int i = 0; i < n; ++i) {
        const int step = DrawMergeStep(true, true);
        ASSERT_TRUE(step == 1 || step == 2);
        twos += step == 2 ? 1 : 0;
    }
    // A 1 in 50 chance gives about 400 of 20000; the bounds are 300 and 500, and the fixed seed
    // keeps the count repeatable.
    EXPECT_GT(twos, n * 15 / 1000);
    EXPECT_LT(twos, n * 25 / 1000);
    Random::ResetForTests();
}

TEST(MergeQuestRuleTest, OnlyARunningGeneralOrderStopsTheCount) {
    struct Case {
        bool order, on, counts;
    };
    for (Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                   Case{true, true, false}})
        EXPECT_EQ(CountsForMergeQuest(c.order, c.on), c.counts) << c.order << c.on;
}

TEST(AchievementRuleTest, OnlineNewRanksThreeToTwentyOnce) {
    struct Case {
        int status, rank;
        bool hadPiece;
        int flag;
        bool report;
    };
    // Ranks 3 and 20 are the inclusive ends. Each refused row breaks just one condition: rank,
    // flag, hadPiece or status.
    const Case cases[] = {
        {4, 3, true, 0, true},   {4, 20, true, 0, true},  {4, 2, true, 0, false},
        {4, 21, true, 0, false}, {4, 10, true, 1, false}, {4, 10, false, 0, false},
        {0, 10, true, 0, false}, {1, 10, true, 0, false}, {3, 10, true, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldReportRankAchievement(c.status, c.rank, c.hadPiece, c.flag), c.report)
            << c.status << " " << c.rank << " " << c.hadPiece << " " << c.flag;
}

}  // namespace

// The stage and boss lists' rules without a scene: list records, scroll
// positions, how cells and stage buttons look, prices, taps and boss texts.

#include "lobby/stage_select_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/game_data_manager.h"
#include "platform/testing/harness.h"

namespace {

// Checks the rules behind the stage and boss lists by passing plain numbers to free functions and
// comparing the values they return. The highest stage reached is the main input: it builds the
// list records, sets the scroll position and decides which cells are open, so the list tests feed
// the built records back into the drawing rules. Levels come ten to an episode, so 1234 is episode
// 124, stage 4, and a new boss opens every sixty levels. The boss text test also sets static
// progress in GameDataManager, because rewards depend on the clear flags kept there.
class StageRulesTest : public ::testing::Test {
  protected:
    Harness h;  // a new process's state: English texts, a new player
};

// One row of expectations for the whole stage list at a given progress. The last cell has its own
// fields because its level, label and colour change with progress, while the other 107 levels are
// fixed.
struct StageListCase {
    int highest;
    // Counts the cells whose first level has been reached. At highest 25 these are levels 1, 11
    // and 21, so 3; level 31 is still locked.
    int openCells;
    int32_t lastLevel;
    const char* lastLabel;
    StageButtonColor lastColor;
    float position;
};

// Out-of-range progress must clamp to the ends of the list. The int limits matter because
// arithmetic such as subtracting one from INT_MIN would overflow before any clamp.
TEST_F(StageRulesTest, TheScrollPositionAtTheIntLimits) {
    const struct {
        int highest;
        float position;
    } cases[] = {{INT_MIN, 0.0f}, {-1, 0.0f}, {0, 0.0f}, {INT_MAX, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(StageListScrollPosition(c.highest), c.position) << c.highest;
}

TEST_F(StageRulesTest, TheStageListByHighestStage) {
    // The last cell stays at 1071 while the highest stage is at most 1080, then follows the
    // player's episode. For 9990 that episode starts at 10 * (9989 / 10) + 1 = 9981, and its label
    // is 9980 / 10 + 1 = 999.
    const StageListCase cases[] = {
        {1, 1, 1071, "", StageButtonColor::Gray, 0.0f},
        {25, 3, 1071, "", StageButtonColor::Gray, 1.4f / 105.8f},
        {1080, 108, 1071, "108", StageButtonColor::White, 1.0f},
        {1081, 108, 1081, "109", StageButtonColor::Blue, 1.0f},
        {9990, 108, 9981, "999", StageButtonColor::Blue, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        const std::vector<int32_t> data = BuildStageListData(c.highest);
        // An assertion that stops the test, since the loop below indexes up to 106 and back()
        // needs a non-empty vector.
        ASSERT_EQ(data.size(), 108u);
        for (int i = 0; i < 107; ++i) EXPECT_EQ(data[static_cast<size_t>(i)], 10 * i + 1);
        EXPECT_EQ(data.back(), c.lastLevel);
        EXPECT_FLOAT_EQ(StageListScrollPosition(c.highest), c.position);

        int open = 0;
        for (int32_t level : data) {
            const StageCellLook look = DrawStageCell(level, c.highest);
            // A locked cell has an empty label, which is why the rows for highest 1 and 25 expect
            // no text in the last cell.
            if (!look.isOpened) {
                EXPECT_EQ(look.label, "");
                EXPECT_TRUE(look.lockShown);
                EXPECT_FALSE(look.moreShown);
                EXPECT_EQ(look.background, StageButtonColor::Gray);
                continue;
            }
            ++open;
            EXPECT_FALSE(look.lockShown);
            EXPECT_TRUE(look.moreShown);
        }
        EXPECT_EQ(open, c.openCells);
        // Level 1 is open in every row and stays white even when the last cell is blue, so the
        // colour comes from the cell's own episode and not from the player's progress.
        const StageCellLook first = DrawStageCell(data.front(), c.highest);
        EXPECT_EQ(first.label, "1");
        EXPECT_EQ(first.background, StageButtonColor::White);
        EXPECT_FALSE(first.labelWhite);
        const StageCellLook last = DrawStageCell(data.back(), c.highest);
        EXPECT_EQ(last.label, c.lastLabel);
        EXPECT_EQ(last.background, c.lastColor);
        EXPECT_EQ(last.labelWhite, c.lastColor == StageButtonColor::Blue);
    }
}

TEST_F(StageRulesTest, HighestStagesInTheLastListedEpisodeOpenIt) {
    for (int highest : {1071, 1075, 1080}) {
        const std::vector<int32_t> data = BuildStageListData(highest);
        EXPECT_EQ(data.back(), 1071);
        EXPECT_TRUE(DrawStageCell(data.back(), highest).isOpened) << highest;
    }
    // 1070 is the last stage of episode 107, so the next episode is still closed; one more stage
    // opens it.
    EXPECT_FALSE(DrawStageCell(1071, 1070).isOpened);
}

// Expected look of one stage button. The level and the VIP flag are the inputs, with the highest
// stage held at 1234 by the test.
struct PartStageCase {
    int32_t level;
    bool vip;
    bool open;
    int32_t price;
    const char* label;
    bool priceShown;
    bool freeMark;
    // The offset follows the stage's place in the newest episode, not whether a price is drawn:
    // 1232 under VIP costs 0 yet keeps 20, while 1231 stays at 0 even with the free mark.
    float labelY;
};

TEST_F(StageRulesTest, MoreStagesAtTwelveThirtyFourWithAndWithoutTheStageVip) {
    const PartStageCase cases[] = {
        {1231, false, true, 0, "124-1", false, false, 0.0f},
        {1232, false, true, 5, "124-2", true, false, 20.0f},
        {1233, false, true, 10, "124-3", true, false, 20.0f},
        {1234, false, true, 15, "124-4", true, false, 20.0f},
        {1235, false, false, 0, "", false, false, 0.0f},
        {1240, false, false, 0, "", false, false, 0.0f},
        {1231, true, true, 0, "124-1", false, true, 0.0f},
        {1232, true, true, 0, "124-2", false, true, 20.0f},
        {1234, true, true, 0, "124-4", false, true, 20.0f},
        {1236, true, false, 0, "", false, false, 0.0f},
        // An older episode is free throughout.
        {1221, false, true, 0, "123-1", false, false, 0.0f},
        {1225, false, true, 0, "123-5", false, false, 0.0f},
        {1230, false, true, 0, "123-10", false, false, 0.0f},
    };
    for (const auto& c : cases) {
        // Some levels appear both with and without VIP, so 100000 is added to tell the two apart
        // in a failure message.
        SCOPED_TRACE(c.level + (c.vip ? 100000 : 0));
        const PartStageLook look = DrawPartStage(c.level, 1234, c.vip);
        EXPECT_EQ(look.isOpened, c.open);
        EXPECT_EQ(look.openRootShown, c.open);
        EXPECT_EQ(look.lockShown, !c.open);
        EXPECT_EQ(look.background, c.open ? StageButtonColor::Blue : StageButtonColor::Gray);
        EXPECT_EQ(look.labelAndPriceWhite, c.open);
        EXPECT_EQ(look.label, c.label);
        EXPECT_EQ(look.price, c.price);
        EXPECT_EQ(look.priceShown, c.priceShown);
        EXPECT_EQ(look.vipFreeShown, c.freeMark);
        EXPECT_FLOAT_EQ(look.labelY, c.labelY);
    }
}

TEST_F(StageRulesTest, PricesRunFromZeroToFortyFiveInTheNewestEpisodeOnly) {
    // Each step within the newest episode adds 5, starting from a free first stage: 1231 costs 0,
    // 1234 costs 15 and 1240 costs 45.
    for (int s = 1; s <= 10; ++s) EXPECT_EQ(PartStagePrice(1230 + s, 1240), 5 * s - 5) << s;
    EXPECT_EQ(PartStagePrice(1240, 1240), 45);
    EXPECT_EQ(PartStagePrice(1230, 1240), 0);  // 123-10
    EXPECT_EQ(PartStagePrice(5, 5), 20);
    // Reaching level 11 starts episode 2, so stage 5, which cost 20 while episode 1 was the
    // newest, becomes free.
    EXPECT_EQ(PartStagePrice(5, 11), 0);
    // The place name ends in the level's last digit, so the tenth stage of an episode gets 0, not
    // 10.
    EXPECT_EQ(PartStagePlace(1240), "PART_STAGE_0");
    EXPECT_EQ(PartStagePlace(1234), "PART_STAGE_4");
    // Up to episode 108 the buttons are white with the default label colour.
    const PartStageLook low = DrawPartStage(15, 20, false);
    EXPECT_EQ(low.background, StageButtonColor::White);
    EXPECT_FALSE(low.labelAndPriceWhite);
    EXPECT_EQ(low.label, "2-5");
}

TEST_F(StageRulesTest, TheStageVipOfferShowsToBuyersOfAdsRemovalOrTheStarterPack) {
    struct Case {
        bool removeAds, starter, vip, shown;
    } cases[] = {
        {false, false, false, false}, {true, false, false, true}, {false, true, false, true},
        {true, true, false, true},    {true, false, true, false}, {false, true, true, false},
        {false, false, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StageVipOfferShown(c.removeAds, c.starter, c.vip), c.shown)
            << c.removeAds << c.starter << c.vip;
}

TEST_F(StageRulesTest, AStageButtonTap) {
    struct Case {
        bool open, needDelay;
        int jewel;
        int32_t price;
        PartStageTap tap;
    } cases[] = {
        {false, false, 100, 0, PartStageTap::Ignored}, {true, true, 100, 0, PartStageTap::Ignored},
        {true, true, 0, 10, PartStageTap::Ignored},    {true, false, 9, 10, PartStageTap::Shortage},
        {true, false, 10, 10, PartStageTap::Start},    {true, false, 0, 0, PartStageTap::Start},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecidePartStageTap(c.open, c.needDelay, c.jewel, c.price), c.tap)
            << c.open << c.needDelay << " " << c.jewel << " " << c.price;
}

struct BossListCase {
    int highest;
    int active;  // bosses 0 .. active-1 are active
    float position;
};

TEST_F(StageRulesTest, TheBossListByHighestStage) {
    // Active bosses number (highest - 1) / 60 + 1, capped at 18: 1020 gives 17 and 1021 gives 18.
    // The positions fit 400 * index - 120 over 6530 for the last active index, held between 0 and
    // 1: index 16 gives 6280, while index 17 would give 6680 and so ends at 1.
    const BossListCase cases[] = {
        {1, 1, 0.0f},
        {60, 1, 0.0f},
        {61, 2, 280.0f / 6530.0f},
        {121, 3, 680.0f / 6530.0f},
        {1020, 17, 6280.0f / 6530.0f},
        {1021, 18, 1.0f},
        {9990, 18, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        const std::vector<BossSelectData> data = BuildBossListData(c.highest);
        ASSERT_EQ(data.size(), 18u);
        for (int i = 0; i < 18; ++i) {
            EXPECT_EQ(data[static_cast<size_t>(i)].index, i);
            EXPECT_EQ(data[static_cast<size_t>(i)].type,
                      i < c.active ? BossButtonType::Active : BossButtonType::Inactive)
                << i;
        }
        EXPECT_FLOAT_EQ(BossListScrollPosition(c.highest), c.position);
    }
}

TEST_F(StageRulesTest, BossTimersByIndex) {
    EXPECT_EQ(BossTimeTypeOf(0), TimeType::Boss1);
    EXPECT_EQ(BossTimeTypeOf(11), TimeType::Boss12);
    EXPECT_EQ(BossTimeTypeOf(12), TimeType::Boss13);
    // Pins the enumerator's number as well as its name, so inserting or reordering values in
    // TimeType shows up here.
    EXPECT_EQ(static_cast<int>(BossTimeTypeOf(12)), 20);
    EXPECT_EQ(BossTimeTypeOf(17), TimeType::Boss18);
    // An index outside 0 to 17 falls back to the first boss's timer.
    EXPECT_EQ(BossTimeTypeOf(-1), TimeType::Boss1);
    EXPECT_EQ(BossTimeTypeOf(18), TimeType::Boss1);
}

TEST_F(StageRulesTest, BossCellTextsAndRewards) {
    GameDataManager::stage = 301;  // bosses up to index 5 open
    GameDataManager::bossClearFlags[0] = true;
    GameDataManager::bossClearFlags[3] = true;
    GameDataManager::bossClearFlags[4] = true;
    struct Case {
        int index;
        BossButtonType type;
        const char* boss;
        const char* reward;
        const char* condition;
    } cases[] = {
        {0, BossButtonType::Active, "Boss 1", "Reward :\n1 Jewels\n1 Reputation", ""},
        {3, BossButtonType::Active, "Boss 4", "Reward :\n5 Jewels\n5 Reputation", ""},
        {4, BossButtonType::Active, "Boss 5", "Reward :\n10 Jewels\n10 Reputation", ""},
        {5, BossButtonType::Active, "Boss 6", "Reward :\n120 Jewels\n120 Reputation", ""},
        {12, BossButtonType::Inactive, "", "", "Requirement\nStage 73"},
        {17, BossButtonType::Inactive, "", "", "Requirement\nStage 103"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const BossCellTexts t = BossCellTextsFor({c.index, c.type});
        EXPECT_EQ(t.bossText, c.boss);
        EXPECT_EQ(t.rewardText, c.reward);
        EXPECT_EQ(t.unlockConditionText, c.condition);
    }
    // The same record now yields 10 instead of 120, because the clear flag is read when the text
    // is built and a cleared boss pays the smaller reward.
    GameDataManager::bossClearFlags[5] = true;
    EXPECT_EQ(BossCellTextsFor({5, BossButtonType::Active}).rewardText,
              "Reward :\n10 Jewels\n10 Reputation");
}

TEST_F(StageRulesTest, BossTimerTextAndTaps) {
    struct Case {
        int remain;
        const char* text;
        bool starts;
    } cases[] = {
        {0, "", true},           {-3, "", true},        {1, "00:01", false},
        {599, "09:59", false},   {600, "10:00", false}, {2100, "35:00", false},
        {6000, "100:00", false}, {61, "01:01", false},
    };
    for (const auto& c : cases) {
        char buffer[kTimerTextCapacity];
        const size_t n = FormatBossTimer(c.remain, buffer);
        // The string is built from the returned length, so the check does not rely on a terminator
        // in the buffer.
        EXPECT_EQ(std::string(buffer, n), c.text) << c.remain;
        EXPECT_EQ(BossTapStarts(BossButtonType::Active, c.remain), c.starts) << c.remain;
        EXPECT_FALSE(BossTapStarts(BossButtonType::Inactive, c.remain));
    }
}

}  // namespace

// Grid and queue rules seen in played stages: the operations' line
// patterns, the hit-point range, and the unit queue's advance.

#include <set>

#include "battle/cell.h"
#include "battle_test_support.h"
#include "model/enums_battle.h"
#include "platform/ui/sprite_renderer.h"

using BattleRulesTest = BattleAppTest;

TEST_F(BattleRulesTest, BattleOfHonorLinesAlternate) {
    RunOk("seed 2\nbattle 200 BattleOfHonor\nframes 400");
    GameManager& m = gm();
    ASSERT_FALSE(m.LiveCells().empty());
    for (Cell* c : m.LiveCells()) {
        EXPECT_EQ(c->gridY % 2, 1) << c->gridY;
        EXPECT_TRUE(c->gridX == 2 || c->gridX == 4 || c->gridX == 6 || c->gridX == 8) << c->gridX;
        EXPECT_NE(c->blockTrait, BlockTrait::None);  // every block draws one of four traits
    }
}

TEST_F(BattleRulesTest, KillingFieldTraitsOnlyWhereColumnAndLineDiffer) {
    for (int seed : {1, 2, 3}) {
        Build();
        RunOk("seed " + std::to_string(seed) + "\nbattle 300 KillingField\nframes 400");
        int withTrait = 0;
        for (Cell* c : gm().LiveCells()) {
            if (c->blockTrait == BlockTrait::None) continue;
            ++withTrait;
            EXPECT_EQ((c->gridX + c->gridY) % 2, 1) << c->gridX << "," << c->gridY;
        }
        EXPECT_GT(withTrait, 0) << seed;
    }
}

TEST_F(BattleRulesTest, OperationBlocksTakeTheirHitPointsFromFirePower) {
    RunOk("battle 150 Ftx\nframes 300");
    std::set<int> counts;
    for (Cell* c : gm().LiveCells()) {
        const int size = static_cast<int>(c->enemyType) % 4 + 1;
        EXPECT_EQ(c->maxCount % size, 0);
        counts.insert(c->maxCount / size);
    }
    EXPECT_EQ(counts.size(), 1u) << "one base for every block: max(100, fire power / 50)";
}

TEST_F(BattleRulesTest, HitPointRangeRisesWithEveryLineByTheVolleyCounter) {
    RunOk("battle 3");
    ASSERT_TRUE(UntilReady());
    GameManager& m = gm();
    // Five opening lines with nTurn 0: each raises both ends.
    EXPECT_EQ(m.currentMinCellCount, 3 + 5);
    EXPECT_EQ(m.currentMaxCellCount, 3 + 10);
    // A replay while the counter still holds 1 raises only the top end.
    m.GameOver(true);
    m.nTurn = 1;
    m.Retry();
    ASSERT_TRUE(FramesUntil([] { return GameManager::isDuringFirstCreating; }, 10));
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(m.currentMinCellCount, 3);
    EXPECT_EQ(m.currentMaxCellCount, 3 + 10);
    EXPECT_EQ(m.nTurn, 0);  // zero once the first volley is made ready
}

TEST_F(BattleRulesTest, TheQueueAdvancesOnTheBadgeAndOneSlotLeft) {
    GameDataManager::itemLevels.fill(0);
    for (int i = 0; i < 12; ++i) GameDataManager::itemLevels[static_cast<size_t>(i)] = 20;
    RunOk("battle 3");
    ASSERT_TRUE(UntilReady());
    RunOk("frames 20");  // the advance's tweens end after 0.2 s
    GameManager& m = gm();
    ASSERT_EQ(m.standbyList.size(), 12u);
    const Vector3 badge = m.player.Get()->playerRankBg.Get()->transform().position();
    const Vector3 front = m.standbyList[0].Get()->transform().position();
    EXPECT_NEAR(front.x, badge.x, 1e-4f);
    EXPECT_NEAR(front.y, badge.y, 1e-4f);
    EXPECT_NEAR(m.standbyList[0].Get()->transform().localScale.x, 0.25f, 1e-5f);
    for (size_t k = 1; k < 12; ++k) {
        const Vector3 at = m.standbyList[k].Get()->transform().position();
        const Vector3 slot = m.GetPositionForStandbyRanks(static_cast<int>(k) - 1);
        EXPECT_NEAR(at.x, slot.x, 1e-4f) << k;
        EXPECT_NEAR(at.y, slot.y, 1e-4f) << k;
    }
    // The backgrounds stay where they were made.
    EXPECT_EQ(m.standbyCellList.size(), 12u);
    EXPECT_NEAR(m.standbyCellList[0].Get()->transform().position().x,
                m.GetPositionForStandbyRanks(0).x, 1e-5f);
    // A volley's end removes the front marker and counts the unit as fired.
    Fire(30);
    ASSERT_TRUE(FramesUntil([&m] { return m.nTurn == 1; }, 2000));
    auto d = Dump();
    EXPECT_EQ(d["insigniaCount"], "11 / 12");
    EXPECT_EQ(d["standby"].size(), 11u);
}

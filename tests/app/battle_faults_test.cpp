// Faults of the turn loop and the grid that the game mends, and the rules
// that decide between a win and a loss.

#include <climits>

#include "battle/cell.h"
#include "battle/simple_tween.h"
#include "battle_test_support.h"
#include "model/enums_battle.h"
#include "platform/ui/text_mesh.h"

using BattleFaultsTest = BattleAppTest;

namespace {
std::string Counter(GameManager& m) {
    TextMesh* t = m.player.Get()->nRemainingBalls.Get();
    return t ? t->text : std::string();
}
}  // namespace

TEST_F(BattleFaultsTest, EveryBallBackBeforeTheLastVolleyEndsStillLoses) {
    SetBoard({1});
    RunOk("seed 1\nbattle 3");
    ASSERT_TRUE(UntilReady());
    Fire(30);
    // The last ball is launched; the volley ends a spawn interval later.
    ASSERT_TRUE(FramesUntil([this] { return Counter(gm()) == "x0"; }, 600));
    gm().RemoveAllBallsByForce();  // every ball comes back at the next step
    ASSERT_TRUE(FramesUntil([this] { return gm().nTurn == 1; }, 60));
    ASSERT_TRUE(FramesUntil([this] { return gm().failed; }, 10));
    // Stage 3 is not the first of its episode and an ad is loaded: the retry offer.
    EXPECT_EQ(Dump()["popup"], "RetryPopup");
}

TEST_F(BattleFaultsTest, AGameOverEndsAPendingUnderlingReplacement) {
    RunOk("seed 5\nbattle 1000002");
    ASSERT_TRUE(UntilReady());
    Fire(80);
    ASSERT_TRUE(FramesUntil([this] { return gm().nTurn == 1; }, 3000));
    ASSERT_TRUE(GameManager::isDuringCreateBossUndering);
    gm().GameOver(false);
    RunOk("frames 60");
    EXPECT_TRUE(gm().cells.empty());
    EXPECT_TRUE(gm().gridContainer.Get()->GetComponentsInChildren<Cell>().empty());
    EXPECT_FALSE(GameManager::isDuringCreateBossUndering);
    // The next stage opens with its own blocks only.
    RunOk("battle 1");
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(gm().LiveCells().size(), 1u);
}

TEST_F(BattleFaultsTest, AStageStartRemovesBlocksStillListedUnpaid) {
    RunOk("battle 1");
    ASSERT_TRUE(UntilReady());
    const int64_t coin = GameDataManager::coin;
    gm().GameOver(false);
    gm().CreateManualBrick(2, 0, 0);  // a stray block left on the list
    gm().Retry();                     // as the retry offer's ad does
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(gm().LiveCells().size(), 1u);
    EXPECT_EQ(GameDataManager::coin, coin);
    EXPECT_EQ(GameDataManager::destroyedEnemyCount, 0);
}

TEST_F(BattleFaultsTest, AreaDamageReachesEachBlockOnceThroughADeathChain) {
    RunOk("battle 3");
    ASSERT_TRUE(UntilReady());
    GameManager& m = gm();
    m.RefreshCells();
    // Line 9: five blocks in creation order; the fourth explodes along its
    // line when it dies and its blast kills the first two, shortening the
    // list under the walk.
    m.currentLine = 9;
    const int counts[] = {1, 1, 100, 3, 100};
    for (int c = 1; c <= 5; ++c) m.CreateManualBrick(c, 0, 0);
    ASSERT_EQ(m.cells.size(), 5u);
    std::vector<Cell*> blocks = m.LiveCells();
    for (int i = 0; i < 5; ++i) {
        blocks[static_cast<size_t>(i)]->SetBlockTrait(i == 3 ? BlockTrait::ExplosionHorizontal
                                                             : BlockTrait::None);
        blocks[static_cast<size_t>(i)]->SetCount(counts[i]);
    }
    m.DamageByExplosionHorizontal(9, 9, 3);
    std::vector<Cell*> left = m.LiveCells();
    ASSERT_EQ(left.size(), 2u);
    // 3 from the walk and 1 from the chain (half of 3 hit points, at least 1).
    EXPECT_EQ(left[0]->gridX, 3);
    EXPECT_EQ(left[0]->Count(), 96);
    EXPECT_EQ(left[1]->gridX, 5);
    EXPECT_EQ(left[1]->Count(), 96);
    EXPECT_EQ(GameDataManager::destroyedEnemyCount, 3);
}

TEST_F(BattleFaultsTest, AWinSeenFirstStands) {
    RunOk("battle 1");
    ASSERT_TRUE(UntilReady());
    GameManager& m = gm();
    Cell* last = m.LiveCells().at(0);
    last->DamageTank(last->Count());
    // The last ball comes back in the same step: every unit has fired.
    m.nTurn = 2;
    m.CheckGameOver();
    EXPECT_FALSE(m.failed);
    RunOk("frames 1");
    EXPECT_TRUE(m.success);
    m.CheckGameOver();  // within the 0.1 s before the win is handled
    EXPECT_FALSE(m.failed);
    ASSERT_TRUE(FramesUntil([] { return GameDataManager::currentStage == 2; }, 30));
    EXPECT_TRUE(Dump()["popup"].is_null());
}

TEST_F(BattleFaultsTest, TheWinsContinuationDoesNothingAfterALoss) {
    RunOk("battle 1");
    ASSERT_TRUE(UntilReady());
    GameManager& m = gm();
    Cell* last = m.LiveCells().at(0);
    last->DamageTank(last->Count());
    RunOk("frames 1");
    ASSERT_TRUE(m.success);
    m.GameOver(false);
    RunOk("frames 30");
    auto d = Dump();
    EXPECT_EQ(d["currentStage"], 1);
    EXPECT_EQ(d["stage"], 1);
    EXPECT_EQ(d["popup"], "FailedPopup");
}

TEST_F(BattleFaultsTest, NewLineRule) {
    RunOk("battle 61");
    ASSERT_TRUE(UntilReady());
    GameManager& m = gm();
    struct Case {
        int currentLine, lowestLine, extraLines;
        bool due;
    } cases[] = {
        {5, -1, 3, true},   // no block: the gap part holds
        {4, -1, 3, false},  // fewer than five lines made
        {5, -1, 0, false},  // no extra line left
        {9, 3, 2, true},    // 6 apart
        {10, 3, 2, false},  // 7 apart
        {12, 6, 1, true},
    };
    for (const Case& c : cases) {
        m.RefreshCells();
        if (c.lowestLine >= 0) {
            m.currentLine = c.lowestLine;
            m.CreateManualBrick(5, 0, 0);
        }
        m.currentLine = c.currentLine;
        m.extraLines = c.extraLines;
        EXPECT_EQ(m.CheckCreateNewLineCondition(), c.due)
            << c.currentLine << " " << c.lowestLine << " " << c.extraLines;
    }
}

TEST_F(BattleFaultsTest, GridMovesGoSlotToSlot) {
    RunOk("battle 3");
    ASSERT_TRUE(UntilReady());
    GameManager& m = gm();
    Cell* c = m.LiveCells().at(0);
    const float y0 = c->Position().y;
    m.MoveGrid(false);
    RunOk("frames 3");
    m.MoveGrid(false);  // while the first move runs
    RunOk("frames 60");
    EXPECT_FLOAT_EQ(c->Position().y, y0 - 2.0f * m.stepX);
    EXPECT_FALSE(GameManager::isMoveGrid);
}

TEST_F(BattleFaultsTest, ForcedGameOverPaysNothingForTheBlocksItRemoves) {
    RunOk("battle 3");
    ASSERT_TRUE(UntilReady());
    const int64_t coin = GameDataManager::coin;
    ASSERT_FALSE(gm().LiveCells().empty());
    gm().GameOver(true);
    RunOk("frames 5");
    auto d = Dump();
    EXPECT_TRUE(d["cells"].empty());
    EXPECT_TRUE(d["popup"].is_null());
    EXPECT_EQ(d["coin"], coin);
    EXPECT_EQ(d["destroyedEnemyCount"], 0);
}

TEST_F(BattleFaultsTest, BlockCountsStopAtTheLargestInt) {
    // A stage near the int limit starts its counts there (from --battle or a set stage).
    SetBoard({1});
    RunOk("seed 1\nbattle 3");
    ASSERT_TRUE(UntilReady());
    GameManager& m = gm();
    const struct {
        int min, max, wantMin, wantMax;
    } cases[] = {{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                 {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX},
                 {3, 3, 4, 5}};
    for (const auto& c : cases) {
        m.nTurn = 0;  // a turn that upgrades both
        m.currentMinCellCount = c.min;
        m.currentMaxCellCount = c.max;
        m.UpgradeCellCount();
        EXPECT_EQ(m.currentMinCellCount, c.wantMin) << c.min;
        EXPECT_EQ(m.currentMaxCellCount, c.wantMax) << c.max;
    }
}

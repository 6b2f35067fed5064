// Whole stages played through the script runner: wins chaining into the
// next stage, losses, the boss stage and the mended faults of the flow and
// the grid.

#include <set>

#include "battle/ball.h"
#include "battle/cell.h"
#include "battle_test_support.h"
#include "model/enums_battle.h"

using BattleScenarioTest = BattleAppTest;

namespace {
std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    for (const auto& e : AnalyticsRecord::events)
        out.push_back(e.name + ":" + std::to_string(e.stage) +
                      (e.result.empty() ? "" : ":" + e.result));
    return out;
}
}  // namespace

TEST_F(BattleScenarioTest, StageOneWonAndChainedIntoStageTwo) {
    RunOk("seed 1\nbattle 1");
    ASSERT_TRUE(UntilReady());
    auto d = Dump();
    EXPECT_EQ(d["cells"].size(), 1u);
    EXPECT_EQ(d["insigniaCount"], "2 / 2");
    Fire(90);
    ASSERT_TRUE(FramesUntil([] { return GameDataManager::currentStage == 2; }, 2000));
    d = Dump();
    EXPECT_EQ(d["stage"], 2);
    EXPECT_EQ(d["coin"], 2050);  // one block of 1 hit point: 50 gold
    EXPECT_EQ(d["destroyedEnemyCount"], 1);
    EXPECT_EQ(d["earnedGold"], 50);
    EXPECT_EQ(d["panel"], "BATTLE");
    EXPECT_TRUE(d["popup"].is_null());
    // The next stage opens with its 4 lines and a fresh queue; the tallies
    // go on adding up.
    ASSERT_TRUE(UntilReady());
    d = Dump();
    EXPECT_EQ(d["currentLine"], 4);
    EXPECT_EQ(d["nTurn"], 0);
    EXPECT_FALSE(d["success"]);
    EXPECT_EQ(d["stageText"], "Stage\n1 - 2");
    EXPECT_EQ(d["insigniaCount"], "2 / 2");
    EXPECT_EQ(d["earnedGold"], 50);
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"GAME_START:1", "STAGE_START:1", "STAGE_END:1:clear",
                                        "GAME_START:2", "STAGE_START:2"}));
}

TEST_F(BattleScenarioTest, ALossOpensTheFailedPopupAndClearsTheField) {
    RunOk("seed 1\nbattle 1");
    ASSERT_TRUE(UntilReady());
    Fire(30);  // past the only block
    ASSERT_TRUE(FramesUntil([this] { return gm().failed; }, 3000));
    auto d = Dump();
    EXPECT_EQ(d["nTurn"], 2);
    EXPECT_FALSE(d["success"]);
    EXPECT_EQ(d["popup"], "FailedPopup");  // no rewarded ad: no retry offer
    EXPECT_TRUE(d["cells"].empty());
    EXPECT_TRUE(d["balls"].empty());
    EXPECT_FALSE(d["player"]["shown"]);
    EXPECT_TRUE(d["standby"].empty());
    EXPECT_TRUE(d["insigniaCount"].is_null());
    EXPECT_EQ(d["decorations"], 0);
    EXPECT_TRUE(d["flags"]["isDuringGameOver"]);
    EXPECT_TRUE(d["flags"]["isOutOfAmmo"]);
    EXPECT_EQ(d["player"]["counter"],
              "<color=red>" + LocalizationText::GetText("OUT_OF_AMMO") + "</color>");
    EXPECT_EQ(EventNames().back(), "STAGE_END:1:failed");
    EXPECT_EQ(d["coin"], 2000);
    // Frames later nothing has changed the ended stage.
    RunOk("frames 120");
    EXPECT_TRUE(Dump()["cells"].empty());
}

TEST_F(BattleScenarioTest, TheLossWaitsForTheLastBall) {
    RunOk("seed 1\nbattle 1");
    ASSERT_TRUE(UntilReady());
    Fire(30);
    ASSERT_TRUE(FramesUntil([] { return GameManager::isOutOfAmmo; }, 3000));
    // Every unit has fired; balls still fly, so nothing has ended yet.
    Player* p = gm().player.Get();
    ASSERT_LT(p->totalStopedBallsCount, p->totalBallsCount);
    EXPECT_FALSE(gm().failed);
    ASSERT_TRUE(FramesUntil([this] { return gm().failed; }, 3000));
    EXPECT_EQ(p->totalStopedBallsCount, p->totalBallsCount);
}

TEST_F(BattleScenarioTest, ABossStage) {
    RunOk("seed 3\nbattle 1000001");
    ASSERT_TRUE(UntilReady());
    auto d = Dump();
    EXPECT_EQ(d["currentLine"], 7);
    EXPECT_EQ(d["extraLines"], 0);
    EXPECT_FALSE(d["extraLinesShown"]);
    int bosses = 0;
    std::set<std::pair<int, int>> seen;
    const float top = 2.8875f;
    for (const auto& c : d["cells"]) {
        const int row = static_cast<int>(std::lround((top - c["y"].get<float>()) / 0.625f));
        const int col = c["gridX"];
        if (c["blockType"] == "Boss") {
            ++bosses;
            EXPECT_EQ(col, 5);
            EXPECT_EQ(row, 3);  // lifted 4 steps after 6 grid moves from row 1
            EXPECT_EQ(c["enemyType"], "Boss1");
            EXPECT_EQ(c["count"], 4800);
            EXPECT_EQ(c["rewardGold"], 10000);
        } else {
            EXPECT_FALSE(col >= 4 && col <= 6 && row >= 2 && row <= 4) << col << "," << row;
            EXPECT_GE(row, 1);
            EXPECT_LE(row, 7);
            EXPECT_EQ(c["enemyType"], "Tank1");  // boss 1's one weight
            EXPECT_EQ(c["count"], 80);
            EXPECT_EQ(c["blockTrait"], "None");
            EXPECT_TRUE(seen.insert({col, row}).second);
        }
    }
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(d["stageText"], "Boss\n1");
    // After a volley the underlings are drawn anew, the boss stays.
    Fire(80);
    ASSERT_TRUE(FramesUntil([this] { return gm().nTurn == 1; }, 3000));
    EXPECT_TRUE(GameManager::isDuringCreateBossUndering);
    ASSERT_TRUE(FramesUntil([] { return !GameManager::isDuringCreateBossUndering; }, 120));
    int bossesAfter = 0;
    for (Cell* c : gm().LiveCells()) bossesAfter += c->blockType == BlockType::Boss ? 1 : 0;
    EXPECT_EQ(bossesAfter, 1);
    EXPECT_EQ(gm().currentLine, 7);  // no line is ever added on a boss stage
}

TEST_F(BattleScenarioTest, ABossWinOpensTheBossClearPopup) {
    RunOk("battle 1000001");
    ASSERT_TRUE(UntilReady());
    // The boss falls (here by an explosion of the same power as its hit points).
    Cell* boss = Boss();
    ASSERT_NE(boss, nullptr);
    const int64_t coin = GameDataManager::coin;
    boss->DamageTank(boss->Count());
    ASSERT_TRUE(FramesUntil([this] { return gm().failed; }, 30));
    auto d = Dump();
    EXPECT_TRUE(d["success"]);
    EXPECT_EQ(d["popup"], "BossClearPopup");
    EXPECT_EQ(GameDataManager::coin, coin + 10000);
    EXPECT_EQ(d["currentStage"], 1000001);
    EXPECT_EQ(EventNames().back(), "STAGE_END:1000001:clear");
}

// The battle field's layout, HUD texts and unit queue, played through the
// script runner.

#include <cmath>

#include "battle/cell.h"
#include "battle/insignia_count.h"
#include "battle_test_support.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/sprite_renderer.h"

namespace {
// World position, not the one relative to the parent. The handle is followed without a check, so
// the object must be alive.
Vector3 Pos(const Handle<GameObject>& h) {
    return h.Get()->transform().position();
}
}  // namespace

using BattleFieldTest = BattleAppTest;

TEST_F(BattleFieldTest, GeometryOnNineBySixteen) {
    RunOk("battle 3\nframes 2");
    GameManager& m = gm();
    // The view is 10 high and 5.625 wide, and nine columns share the width: 5.625 / 9 = 0.625.
    // Most lengths below are built on this step.
    EXPECT_FLOAT_EQ(m.stepX, 0.625f);
    EXPECT_FLOAT_EQ(Pos(m.topWall).y, 3.2f);
    // The play area ends 10 steps under the top wall, at 3.2 - 6.25 = -3.05. The wall's centre
    // lies half its thickness lower: -3.05 - 0.078125 = -3.128125.
    EXPECT_FLOAT_EQ(Pos(m.bottomWall).y, -3.128125f);
    EXPECT_FLOAT_EQ(Pos(m.leftWall).x, -2.8125f);
    EXPECT_FLOAT_EQ(Pos(m.rightWall).x, 2.8125f);
    // Six steps left of the centre, and half a step under the top wall: 3.2 - 0.3125 = 2.8875.
    EXPECT_FLOAT_EQ(Pos(m.gridContainer).x, -3.75f);
    EXPECT_FLOAT_EQ(Pos(m.gridContainer).y, 2.8875f);
    EXPECT_FLOAT_EQ(GameManager::penetraitWidth, 1.125f);
    EXPECT_FLOAT_EQ(Player::topEnd, 3.2f);
    // Tags the balls test; the top wall carries none of them.
    EXPECT_EQ(m.bottomWall.Get()->tag, "Floor");
    EXPECT_EQ(m.leftWall.Get()->tag, "Side");
    EXPECT_EQ(m.rightWall.Get()->tag, "Side");
    EXPECT_EQ(m.topWall.Get()->tag, "Untagged");
    auto* top = m.topWall.Get()->GetComponent<BoxCollider2D>();
    // One unit wider than the field, so the wall reaches past both corners. Its thickness is a
    // quarter of a step.
    EXPECT_FLOAT_EQ(top->size.x, 6.625f);
    EXPECT_FLOAT_EQ(top->size.y, 0.15625f);
    // The broad phase's lines fall between the blocks.
    EXPECT_FLOAT_EQ(Physics2D::gridCellSize(), 0.625f);
    // Anchored at the top wall, the lines run at 3.2, 2.575 and so on, and the grid's origin at
    // 2.8875 falls midway between two of them.
    EXPECT_FLOAT_EQ(Physics2D::gridAnchor().y, 3.2f);

    RunOk("frames 120");  // the opening lines stand: the shooter is placed
    const Vector3 shooter = m.player.Get()->transform().position();
    EXPECT_FLOAT_EQ(shooter.x, 0.0f);
    // 0.1 above the bottom limit of -3.05.
    EXPECT_NEAR(shooter.y, -2.95f, 1e-6f);
    // Column c stands at (c - 5) steps.
    for (Cell* c : m.LiveCells())
        EXPECT_NEAR(c->Position().x, static_cast<float>(c->gridX - 5) * 0.625f, 1e-5f);
}

TEST_F(BattleFieldTest, WiderScreensKeepANineBySixteenField) {
    Build(1200, 1600);  // 3:4
    RunOk("battle 3\nframes 2");
    GameManager& m = gm();
    // A 3:4 view is 7.5 wide, but the field's width stops at the 9:16 value, so the step and the
    // walls match those of the narrower screen.
    EXPECT_FLOAT_EQ(m.screenRect.width, 5.625f);
    EXPECT_FLOAT_EQ(m.stepX, 0.625f);
    EXPECT_FLOAT_EQ(CameraTools::widthForException, 7.5f);
    // The full width has its own step, 7.5 / 9, kept apart from the 0.625 the blocks use.
    EXPECT_FLOAT_EQ(m.stepXForException, 7.5f / 9.0f);
    EXPECT_FLOAT_EQ(Pos(m.leftWall).x, -2.8125f);
    EXPECT_FLOAT_EQ(Pos(m.rightWall).x, 2.8125f);
    // The play area is 10 steps high whatever the screen.
    EXPECT_NEAR(Pos(m.topWall).y - m.bottomLimit.y, 10.0f * m.stepX, 1e-5f);
    // The background is sized from the full 7.5 width and not from the field, so it also covers
    // the strips beside the walls.
    EXPECT_FLOAT_EQ(m.backgroundGreen.Get()->transform().localScale.x, 7.5f + 1.111f);
}

TEST_F(BattleFieldTest, ScreenRectRule) {
    struct Case {
        float aspect, w, wide;
    } cases[] = {{0.5625f, 5.625f, 5.625f}, {0.75f, 5.625f, 7.5f}, {0.5f, 5.0f, 5.0f}};
    for (const Case& c : cases) {
        // The first argument is half the view's height, so the height is 10. At aspect 0.75 the
        // full width is 7.5 and the returned one 5.625; at 0.5 both are 5, because a narrow screen
        // is not widened.
        const Rect r = CameraTools::GetScreenRect(5.0f, c.aspect, {0.0f, 0.0f});
        EXPECT_FLOAT_EQ(r.width, c.w) << c.aspect;
        EXPECT_FLOAT_EQ(r.height, 10.0f);
        EXPECT_FLOAT_EQ(r.x, -c.w / 2.0f);
        // A static that the call above sets as a side effect, so it has to be read before the next
        // case overwrites it.
        EXPECT_FLOAT_EQ(CameraTools::widthForException, c.wide);
    }
}

TEST_F(BattleFieldTest, OpeningLinesByStageAndMode) {
    struct Case {
        const char* start;
        int lines;
    } cases[] = {
        {"battle 1", 2}, {"battle 2", 4}, {"battle 3", 5}, {"battle 41", 5}, {"battle 1000001", 7}};
    for (const Case& c : cases) {
        Build();
        // Counted when the opening lines stand, before any volley.
        RunOk(std::string(c.start) + "\nframes 1");
        int frames = 0;
        while (GameManager::isDuringFirstCreating || gm().currentLine == 0) {
            RunOk("frames 1");
            // A limit on the wait, so an opening that does not end fails the test instead of
            // hanging it.
            ASSERT_LT(++frames, 600) << c.start;
        }
        EXPECT_EQ(gm().currentLine, c.lines) << c.start;
    }
}

TEST_F(BattleFieldTest, WithExtraLinesTheFieldFillsUpAfterTheOpening) {
    // One ordinary stage with extra lines and one endless operation; both have to follow the same
    // filling rule.
    for (const char* start : {"battle 57", "battle 100 Ftx"}) {
        Build();
        RunOk(std::string(start) + "\nframes 300");
        GameManager& m = gm();
        EXPECT_GT(m.currentLine, 5) << start;
        // Lines chain until the next line number is 7 above the oldest line
        // still holding a block.
        EXPECT_FLOAT_EQ(static_cast<float>(m.currentLine) - m.FindLowestGridX(), 7.0f) << start;
        EXPECT_FALSE(m.CheckCreateNewLineCondition()) << start;
    }
}

// Ten stages make an episode: 30 is the tenth of episode 3 and 21 its first. Boss stages are
// numbered from 1000001, so 1000003 is boss 3.
TEST_F(BattleFieldTest, StageLabels) {
    struct Case {
        const char* start;
        const char* label;
    } cases[] = {{"battle 30", "Stage\n3 - 10"},
                 {"battle 21", "Stage\n3 - 1"},
                 {"battle 1000003", "Boss\n3"}};
    for (const Case& c : cases) {
        Build();
        RunOk(std::string(c.start) + "\nframes 2");
        EXPECT_EQ(Dump()["stageText"], c.label) << c.start;
    }
}

TEST_F(BattleFieldTest, OperationLabelsAndBadge) {
    // The three arrays are read by the same index, so an operation, its title key and its badge
    // key must keep the same place.
    const char* ops[] = {"GoldSupply", "BattleOfHonor", "KillingField", "Ftx", "DiamondSupply"};
    const char* keys[] = {"GOLD_SUPPLY_OPERATION", "BATTLE_OF_HONOR", "KILLING_FIELD",
                          "COMBAT_POWER_VALUATION", "JEWEL_DUNGEON"};
    const char* badges[] = {"EARNED_GOLD", "EARNED_REPUTATION", "DESTROYED_ENEMY_COUNT",
                            "COMBAT_POWER", "POPUP_FAILED_DESC_JEWEL"};
    for (int i = 0; i < 5; ++i) {
        Build();
        RunOk(std::string("battle 200 ") + ops[i] + "\nframes 2");
        auto d = Dump();
        const std::string label = d["stageText"];
        // rfind from position 0 gives 0 just when the label begins with the title, so text after
        // the title is allowed.
        EXPECT_EQ(label.rfind(LocalizationText::GetText(keys[i]), 0), 0u) << ops[i] << label;
        EXPECT_TRUE(d["isEndless"]);
        EXPECT_EQ(d["extraLinesText"], LocalizationText::GetText(badges[i])) << ops[i];
        EXPECT_EQ(d["extraLinesCountText"], "0") << ops[i];
        EXPECT_TRUE(d["extraLinesShown"]) << ops[i];
    }
}

TEST_F(BattleFieldTest, BadgeOutsideOperations) {
    struct Case {
        int line, extra;
        bool shown;
    } cases[] = {{6, 3, false}, {7, 3, true}, {9, 0, false}, {12, 21, true}};
    RunOk("battle 61\nframes 2");
    for (const Case& c : cases) {
        // Declared anew for each case, because an empty label is the sign for no badge and text
        // from the last case would hide it.
        std::string label, value;
        GameManager::ExtraLineTexts(c.line, c.extra, label, value);
        EXPECT_EQ(!label.empty(), c.shown) << c.line << " " << c.extra;
        if (c.shown) {
            EXPECT_EQ(label, LocalizationText::GetText("REMAIN_LINES"));
            EXPECT_EQ(value, std::to_string(c.extra));
        }
    }
    // Never on a boss stage.
    Build();
    RunOk("battle 1000001\nframes 2");
    std::string label, value;
    GameManager::ExtraLineTexts(9, 5, label, value);
    EXPECT_TRUE(label.empty());
}

TEST_F(BattleFieldTest, UnitQueueAndCounterWithTwentyFourUnits) {
    GameDataManager::itemLevels.fill(0);
    // Thirty pieces of levels 1 to 30, more than the 24 the queue takes, so the limit is tested as
    // well as the order.
    for (int i = 0; i < 30; ++i) GameDataManager::itemLevels[static_cast<size_t>(i)] = 1 + i % 40;
    RunOk("battle 3\nframes 2");
    auto d = Dump();
    ASSERT_EQ(d["standby"].size(), 24u);
    EXPECT_EQ(d["insigniaCount"], "24 / 24");
    EXPECT_EQ(d["standby"][0]["rank"], 30);  // highest first
    // Slots past the right wall's x - 0.9 start hidden.
    GameManager& m = gm();
    // 2.8125 - 0.9 = 1.9125. Each slot's expected state follows from its own position against this
    // edge.
    const float hideX = Pos(m.rightWall).x - 0.9f;
    for (size_t i = 0; i < 24; ++i) {
        const bool expected = m.GetPositionForStandbyRanks(static_cast<int>(i)).x <= hideX;
        EXPECT_EQ(d["standby"][i]["shown"].get<bool>(), expected) << i;
    }
    // The two ends are also checked outright, since the loop would pass if the positions put all
    // slots on one side of the edge.
    EXPECT_TRUE(d["standby"][0]["shown"]);
    EXPECT_FALSE(d["standby"][23]["shown"]);
    // The first slot works out at about -2.326, near the left wall, and the row lies 0.78 under
    // the bottom wall's centre.
    EXPECT_NEAR(m.GetPositionForStandbyRanks(0).x, 0.625f * (0.9f - 0.28125f) - 2.8125f + 0.1f,
                1e-5f);
    EXPECT_NEAR(m.GetPositionForStandbyRanks(0).y, -3.128125f - 0.78f, 1e-5f);
}

TEST_F(BattleFieldTest, CounterText) {
    EXPECT_EQ(InsigniaCount::FormatCount(24, 24), "24 / 24");
    EXPECT_EQ(InsigniaCount::FormatCount(0, 24), "0 / 24");
}

TEST_F(BattleFieldTest, AnEmptyBoardIsRefusedWithTheLineNumber) {
    GameDataManager::itemLevels.fill(0);
    // The refused command is the script's second line, which is the number the message has to
    // carry.
    EXPECT_FALSE(Run("frames 1\nbattle 3\nframes 5"));
    EXPECT_NE(err.str().find("line 2:"), std::string::npos) << err.str();
    EXPECT_EQ(Dump()["panel"], "GAME");
}

TEST_F(BattleFieldTest, AStageWithNoUnitIsLostAtItsFirstLoad) {
    RunOk("battle 3\nframes 1");
    // Emptied after the start because the battle command refuses an empty board; this way the
    // battle finds no unit when it first loads.
    GameDataManager::itemLevels.fill(0);  // the board empties under a started battle
    RunOk("frames 200");
    auto d = Dump();
    EXPECT_TRUE(d["failed"]);
    // Stage 3 is not the first of its episode and an ad is loaded: the retry offer.
    EXPECT_EQ(d["popup"], "RetryPopup");
    EXPECT_TRUE(d["cells"].empty());
}

TEST_F(BattleFieldTest, PastTheLastStageGoesBackToTheLobby) {
    // The command accepts the number; it is the battle that finds no such stage, ends as failed
    // and returns to the lobby without a popup.
    RunOk("battle 9991\nframes 30");
    auto d = Dump();
    EXPECT_EQ(d["panel"], "GAME");
    EXPECT_TRUE(d["failed"]);
    EXPECT_TRUE(d["popup"].is_null());
    EXPECT_TRUE(d["cells"].empty());
    // Normal speed has to be back, or the lobby would run at the battle's time scale.
    EXPECT_EQ(d["timeScale"], 1.0);
}

TEST_F(BattleFieldTest, TheFieldRefusesAnEmptyColourList) {
    RunOk("frames 2");
    GameManager& m = gm();
    m.cellColors.clear();
    // Cleared just before the call, so the message found below comes from this layout and not from
    // the start-up.
    harness->ClearLog();
    m.InitBattleGround();
    ASSERT_FALSE(m.cellColors.empty());
    EXPECT_TRUE(harness->LogContains("no block colours"));
    // The scale is set and not multiplied: a second layout that multiplied would give 0.625 x
    // 0.625, about 0.39.
    EXPECT_FLOAT_EQ(m.player.Get()->transform().localScale.x, 0.625f);  // laid out once more
    RunOk("battle 3\nframes 60");
    for (Cell* c : m.LiveCells()) EXPECT_GE(c->colorStep, 1);
    // Still one volley end per volley.
    ASSERT_TRUE(UntilReady());
    Fire(30);
    ASSERT_TRUE(FramesUntil([&m] { return m.nTurn >= 1; }, 1000));
    // One more frame gives a second volley end time to show. If the repeated layout had connected
    // the handler twice, the turn would reach 2.
    RunOk("frames 1");
    EXPECT_EQ(m.nTurn, 1);
}

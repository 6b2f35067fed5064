// The enemy block's arithmetic: hits, shields, heals, rewards, death-trait
// damage, reputation and colour bands. Cases are chosen where single
// precision, the order of the operations or halves to even decide.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/cell.h"
#include "model/game_data_manager.h"

namespace {

// The factor is built first, 3 if strengthened and then times criticalPower / 100 if critical, and
// multiplied by the power before a single rounding. Computing in double or regrouping the factors
// moves results that lie on a half, which the 31 and 32 cases catch.
TEST(CellRulesTest, BallDamageIsSinglePrecisionLeftToRightAndHalvesToEven) {
    struct Case {
        const char* name;
        int power;
        bool strengthened, critical;
        int criticalPower, damage;
    };
    // criticalPower counts only for a critical hit, so the plain case ignores its 150. It replaces
    // the normal 100 % instead of adding to it: at 0 a critical hit deals nothing, and no minimum
    // of 1 applies here as it does for shields.
    const Case cases[] = {
        {"plain", 10, false, false, 150, 10},
        {"strengthened", 10, true, false, 150, 30},
        {"critical 7.5 rounds up to even", 5, false, true, 150, 8},
        {"critical 4.5 rounds down to even", 3, false, true, 150, 4},
        {"both: 31.5 goes to 32", 7, true, true, 150, 32},
        {"2.5 goes to 2", 1, false, true, 250, 2},
        // 1.05f x 30 is 31.4999986 in single precision (31.5 exactly in real numbers).
        {"single precision keeps 31", 30, false, true, 105, 31},
        // 3 x 105 / 100 = 3.1500001f; 3 x (105 / 100) would give 31.
        {"left to right gives 32", 10, true, true, 105, 32},
        {"no critical power", 10, false, true, 0, 0},
        {"critical at 100 changes nothing", 13, true, true, 100, 39},
        {"zero power", 0, true, true, 250, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellRules::BallDamage(c.power, c.strengthened, c.critical, c.criticalPower),
                  c.damage)
            << c.name;
    }
}

// The comparison is strict. With draws from 0 to 99, a ratio of 5 makes exactly the five draws 0
// to 4 critical, 0 makes none and 100 makes all of them.
TEST(CellRulesTest, CriticalWhenTheDrawIsBelowTheRatio) {
    struct Case {
        int draw, ratio;
        bool critical;
    };
    for (const auto& c : {Case{0, 0, false},
                          {0, 1, true},
                          {4, 5, true},
                          {5, 5, false},
                          {99, 100, true},
                          {99, 99, false}}) {
        EXPECT_EQ(CellRules::IsCritical(c.draw, c.ratio), c.critical) << c.draw << "/" << c.ratio;
    }
}

// The factor is 0.33 at rest and 0.05 while moving. The minimum of 1 is applied after rounding, so
// even a damage of 0 comes out as 1.
TEST(CellRulesTest, ShieldCutsToAThirdOrAtwentiethButLeavesOne) {
    struct Case {
        int damage;
        bool moving;
        int cut;
    };
    const Case cases[] = {
        {10, true, 1},     // 0.5 rounds to 0 and is raised to 1
        {10, false, 3},    // 3.3
        {100, false, 33},  //
        {50, false, 16},   // 0.33f x 50 is exactly 16.5 in single precision: to even
        {1, false, 1},     // 0.33 rounds to 0: at least 1
        {0, false, 1},     //
        {30, true, 2},     // 1.5 to even
        {50, true, 2},     // 2.5 to even
        {70, true, 4},     // 3.5 to even
        {90, true, 4},     // 4.5 to even
        {1000, true, 50},  //
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellRules::ShieldDamage(c.damage, c.moving), c.cut)
            << c.damage << (c.moving ? " moving" : "");
    }
}

// Adds 15 % of the starting hit points to the present count and stops at the start: 50 + 15 = 65,
// while 95 + 15 = 110 is held at 100. A count below zero is healed from where it stands, so -5
// becomes 10.
TEST(CellRulesTest, HealAddsFifteenPercentRoundedUpToTheStart) {
    struct Case {
        int count, maxCount, healed;
    };
    const Case cases[] = {
        {50, 100, 65}, {95, 100, 100}, {100, 100, 100},
        {0, 10, 2},   // 0.15f x 10 is 1.5 in single precision (1.4999... in double): to even 2
        {1, 10, 3},   //
        {0, 30, 4},   // 4.5 to even
        {0, 50, 8},   // 7.5 to even
        {0, 70, 10},  // 10.5 to even
        {-5, 100, 10}, {1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellRules::HealedCount(c.count, c.maxCount), c.healed)
            << c.count << "/" << c.maxCount;
    }
}

// At 100000 hit points the 5,000,000 gold is cut by 5 % to 4,750,000, so this block pays less than
// one with 99999. The percentage is cut down to whole gold, not rounded: 7 % of 150 is 10.5 and
// adds 10.
TEST(CellRulesTest, RewardGoldFromHitPointsGoldBonusBossAndDamping) {
    struct Case {
        const char* name;
        int count;
        bool boss;
        int64_t percent, gold;
    };
    const Case cases[] = {
        {"50 a hit point", 10, false, 0, 500},
        {"bonus", 10, false, 15, 575},
        {"bonus truncates", 3, false, 7, 160},  // 150 + 10.5 -> 160
        {"stays whole below the edge", 99999, false, 0, 4999950},
        {"damped past the edge", 100000, false, 0, 4750000},
        {"boss pays 10,000 whatever its hit points", 37900800, true, 1000, 10000},
        {"small boss too", 1, true, 0, 10000},
        {"no hit points", 0, false, 50, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellRules::RewardGold(c.count, c.boss, c.percent), c.gold) << c.name;
    }
}

// Whole-number division drops the half, so 11 gives 5 and 4801 gives 2400. The minimum keeps
// blocks that started with 0 or 1 hit points from exploding without effect.
TEST(CellRulesTest, DeathTraitDamageIsHalfTheStartAtLeastOne) {
    for (auto [maxCount, d] :
         {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 1}, {10, 5}, {11, 5}, {4801, 2400}}) {
        EXPECT_EQ(CellRules::DeathTraitDamage(maxCount), d) << maxCount;
    }
}

// Each condition adds one point by itself. The rule knows nothing of traits; that gold and jewel
// blocks bring no reputation is decided by the block before this value counts.
TEST(CellRulesTest, ReputationOfAKill) {
    EXPECT_EQ(CellRules::KillReputation(false, false), 0);
    EXPECT_EQ(CellRules::KillReputation(true, false), 1);
    EXPECT_EQ(CellRules::KillReputation(false, true), 1);
    EXPECT_EQ(CellRules::KillReputation(true, true), 2);
}

// The band is count / step and the remainder sets the blend towards the next colour: 7 with step 5
// is band 1 with 2 left over, so 0.4 of the way from colour 1 to colour 2. From band 3 on there is
// no next colour and the last one stands.
TEST(CellRulesTest, ColourBandsBlendUpToTheLastColour) {
    const std::vector<Color> colors = {
        {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};  // n = 4
    const Color last = colors.back();
    struct Case {
        const char* name;
        int step, count, maxCount;
        Color expected;
    };
    // A full block gets the last colour whatever its band: 10 of 10 with step 4 would otherwise be
    // band 2, halfway to it. A step of 0 has to be raised to 1 because the count is divided by it.
    const Case cases[] = {
        {"full is the last colour", 5, 40, 40, last},
        {"past the bands", 5, 39, 40, last},
        {"band 3 is the last", 5, 15, 40, last},
        {"empty", 5, 0, 40, colors[0]},
        {"band start", 5, 5, 40, colors[1]},
        {"inside band 1", 5, 7, 40, Color::Lerp(colors[1], colors[2], 0.4f)},
        {"inside band 2", 5, 14, 40, Color::Lerp(colors[2], colors[3], 0.8f)},
        {"full below the last band", 4, 10, 10, last},
        {"one short of full", 4, 9, 10, Color::Lerp(colors[2], colors[3], 0.25f)},
        // A count below 0 would index before the colours: clamped.
        {"below zero", 5, -7, 40, colors[0]},
        {"far below zero", 5, -1000000, 40, colors[0]},
        {"above the start", 5, 50, 40, last},
        {"a step of 0 counts as 1", 0, 1, 40, colors[1]},
    };
    for (const auto& c : cases) {
        const Color got = CellRules::ColorFromCount(colors, c.step, c.count, c.maxCount);
        // Compared channel by channel, since the blend may differ from the expected one in its
        // last bits.
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.name;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.name;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.name;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.name;
    }
    // With no colours there is nothing to index, so the answer is white. A pooled block is in this
    // state until SetColors is called again.
    EXPECT_EQ(CellRules::ColorFromCount({}, 5, 3, 40), Color::white());
}

// The ratio sets the width of the hit point bar, so an overkill count of -3 must give 0 and not a
// negative width. A starting count of 0 also gives 0 instead of a division by zero.
TEST(CellRulesTest, HitPointRatio) {
    EXPECT_FLOAT_EQ(CellRules::HpRatio(5, 10), 0.5f);
    EXPECT_FLOAT_EQ(CellRules::HpRatio(10, 10), 1.0f);
    EXPECT_FLOAT_EQ(CellRules::HpRatio(-3, 10), 0.0f);
    EXPECT_FLOAT_EQ(CellRules::HpRatio(3, 0), 0.0f);
}

}  // namespace

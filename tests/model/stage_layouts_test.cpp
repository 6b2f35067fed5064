/*
 * Checks the authored block layouts and the lookup from a stage number to one of them. The table
 * tests build the 50 layouts and the 180-entry stage map directly and check counts, limits and
 * coverage; the fixture tests ask a GameDataManager component for a stage and compare the result
 * with literal blocks or with a freshly built table. Stages 1 to 180 go through the map, 1000001
 * to 1000018 are bosses with a single block, and the numbers tried outside these get layout 0.
 * Lookups return references, so several tests compare addresses to prove which stored list came
 * back.
 */
#include "model/stage_layouts.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "model/game_data_manager.h"
#include "platform/testing/harness.h"

namespace {

class StageLayoutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = &h.scene().CreateGameObject("GameDataManager").AddComponent<GameDataManager>();
    }

    Harness h;
    // Not owned: it points at the component created in the scene of h.
    GameDataManager* manager = nullptr;
};

// An expected block as column, line and type, in the order used by the brace lists below.
struct Block {
    int x, y, type;
};

// Order counts as well as content: the same blocks listed differently fail. The failed assert
// leaves only this helper, not the calling test, but it keeps layout[i] from running past the end
// of a shorter list.
void ExpectLayout(const StageLayout& layout, std::initializer_list<Block> expected) {
    ASSERT_EQ(layout.size(), expected.size());
    size_t i = 0;
    for (const Block& b : expected) {
        EXPECT_EQ(layout[i].x, b.x) << "block " << i;
        EXPECT_EQ(layout[i].y, b.y) << "block " << i;
        EXPECT_EQ(layout[i].type, b.type) << "block " << i;
        ++i;
    }
}

}  // namespace

TEST(StageLayoutTables, FiftyLayoutsHold285BlocksWithTheTableCounts) {
    const std::vector<StageLayout> layouts = StageLayouts::BuildNormalLayouts();
    // Fatal, because counts has 50 entries and is indexed by the layout number below.
    ASSERT_EQ(layouts.size(), 50u);
    // Block counts of layouts 0 to 49 as authored.
    const int counts[50] = {1, 2, 2,  4, 4, 6, 9, 12, 16, 20, 1, 2, 3, 3, 3, 3, 3,
                            2, 2, 3,  4, 4, 8, 6, 7,  7,  7,  8, 4, 4, 4, 6, 8, 8,
                            4, 6, 10, 6, 6, 9, 6, 5,  6,  5,  6, 6, 7, 6, 6, 5};
    size_t total = 0;
    for (size_t n = 0; n < layouts.size(); ++n) {
        EXPECT_EQ(layouts[n].size(), static_cast<size_t>(counts[n])) << "layout " << n;
        total += layouts[n].size();
    }
    // The three rows of counts add up to 94, 92 and 99.
    EXPECT_EQ(total, 285u);
}

TEST(StageLayoutTables, BlocksStayOnTheFieldAndNeverShareACell) {
    const std::vector<StageLayout> layouts = StageLayouts::BuildNormalLayouts();
    for (size_t n = 0; n < layouts.size(); ++n) {
        // A new set for each layout: different layouts may use the same cell, but one layout may
        // not use it twice.
        std::set<std::pair<int, int>> cells;
        for (const ManualBlockData& b : layouts[n]) {
            EXPECT_GE(b.x, 1) << "layout " << n;
            EXPECT_LE(b.x, 9) << "layout " << n;
            EXPECT_GE(b.y, 1) << "layout " << n;
            EXPECT_GE(b.type, 1) << "layout " << n;
            // The limit of 4 holds for normal layouts; a boss layout carries the boss number, up
            // to 18, in the same field.
            EXPECT_LE(b.type, 4) << "layout " << n;
            EXPECT_TRUE(cells.insert({b.x, b.y}).second)
                << "layout " << n << " has two blocks at column " << b.x << ", line " << b.y;
        }
    }
}

TEST(StageLayoutTables, MapCoversStages1To180WithValidLayouts) {
    const std::vector<int> map = StageLayouts::BuildStageLayoutMap();
    ASSERT_EQ(map.size(), 180u);
    // With the entries held to 0 to 49, 50 distinct values leave no layout out.
    std::set<int> used;
    for (int n : map) {
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 50);
        used.insert(n);
    }
    EXPECT_EQ(used.size(), 50u);  // every layout is played somewhere
}

TEST_F(StageLayoutsTest, AuthoredLayoutsReadBlockByBlock) {
    // The argument is a stage, not a layout. Early on it is one above the layout number, so 9
    // gives layout 8; later the two drift apart, as stage 62 with layout 41 shows.
    ExpectLayout(manager->GetManualBlockData(1), {{5, 1, 1}});
    // Layout 8: a type-2 block in the middle of line 3.
    ExpectLayout(manager->GetManualBlockData(9), {{3, 1, 1},
                                                  {4, 1, 1},
                                                  {5, 1, 1},
                                                  {6, 1, 1},
                                                  {4, 2, 1},
                                                  {5, 2, 1},
                                                  {6, 2, 1},
                                                  {7, 2, 1},
                                                  {3, 3, 1},
                                                  {4, 3, 1},
                                                  {5, 3, 2},
                                                  {6, 3, 1},
                                                  {4, 4, 1},
                                                  {5, 4, 1},
                                                  {6, 4, 1},
                                                  {7, 4, 1}});
    // Layout 28 (stage 29): types 3 and 4.
    ExpectLayout(manager->GetManualBlockData(29), {{3, 3, 3}, {7, 3, 4}, {4, 5, 4}, {6, 5, 3}});
    // Layout 41 (stage 62): lines up to 12.
    ExpectLayout(manager->GetManualBlockData(62),
                 {{3, 2, 2}, {8, 4, 2}, {1, 8, 2}, {7, 10, 2}, {5, 12, 2}});
}

TEST_F(StageLayoutsTest, StagesPickTheirMappedLayout) {
    // A second build serves as the reference. It is a separate copy, so its blocks are compared
    // field by field and not by address.
    const std::vector<StageLayout> layouts = StageLayouts::BuildNormalLayouts();
    struct Case {
        int stage;
        int layout;
    };
    // Several stages may share a layout: 11, 59 and 101 all pick layout 10.
    const Case cases[] = {{1, 0},   {10, 9},   {11, 10},  {41, 36},  {58, 20}, {59, 10},
                          {60, 39}, {100, 31}, {101, 10}, {120, 44}, {180, 30}};
    for (const Case& c : cases) {
        const StageLayout& got = manager->GetManualBlockData(c.stage);
        EXPECT_EQ(&got, &manager->GetManualBlockData(c.stage)) << "the list itself, not a copy";
        ASSERT_EQ(got.size(), layouts[static_cast<size_t>(c.layout)].size()) << "stage " << c.stage;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, layouts[static_cast<size_t>(c.layout)][i].x) << "stage " << c.stage;
            EXPECT_EQ(got[i].y, layouts[static_cast<size_t>(c.layout)][i].y) << "stage " << c.stage;
            EXPECT_EQ(got[i].type, layouts[static_cast<size_t>(c.layout)][i].type)
                << "stage " << c.stage;
        }
    }
}

TEST_F(StageLayoutsTest, StagesOutsideTheMapGetLayoutZero) {
    const StageLayout& zero = manager->GetManualBlockData(1);
    // 0 and 181 are the nearest misses on either side of the map, and 1000000 lies just below the
    // first boss. INT32_MIN would overflow if 1 were subtracted from it before the range is
    // tested.
    for (int stage : {0, -1, -1000, INT32_MIN, 181, 999, 9990, 1000000}) {
        EXPECT_EQ(&manager->GetManualBlockData(stage), &zero) << "stage " << stage;
    }
    ExpectLayout(zero, {{5, 1, 1}});
}

TEST_F(StageLayoutsTest, BossStagesOpenWithTheirBossInColumnFiveLineTwo) {
    for (int boss = 1; boss <= 18; ++boss) {
        // A boss stage is 1000000 plus the boss number, and that number is also the block's type:
        // stage 1000007 opens with {5, 2, 7}.
        const int stage = 1000000 + boss;
        ExpectLayout(manager->GetManualBlockData(stage), {{5, 2, boss}});
        // Both lookups have to return the same stored list, so a caller may use either for a boss
        // stage.
        EXPECT_EQ(&manager->GetManualBlockData(stage), &manager->GetBossBlockData(stage));
    }
}

TEST_F(StageLayoutsTest, BossStageOutsideTheBossesGetsLayoutZero) {
    const StageLayout& zero = manager->GetManualBlockData(1);
    for (int stage : {1000019, 1000100, INT32_MAX}) {
        EXPECT_EQ(&manager->GetManualBlockData(stage), &zero) << "stage " << stage;
    }
    // Here the boss lookup is asked directly, with the number just below the first boss.
    EXPECT_EQ(&manager->GetBossBlockData(1000000), &zero);
    EXPECT_TRUE(h.LogContains("No boss layout for stage 1000019"));
}

TEST_F(StageLayoutsTest, FullyHandMadeStagesAreOneToTenAndEveryBoss) {
    for (int stage = -1; stage <= 12; ++stage) {
        // Both edges are crossed: -1 and 0 below the range and 11 and 12 above it have to be
        // false.
        EXPECT_EQ(manager->IsTotalManualStage(stage), stage >= 1 && stage <= 10)
            << "stage " << stage;
    }
    EXPECT_FALSE(manager->IsTotalManualStage(1000000));
    EXPECT_TRUE(manager->IsTotalManualStage(1000001));
    EXPECT_TRUE(manager->IsTotalManualStage(1000018));
}

// The enlist rules without a scene: the ring's layout on narrow screens,
// the refill step at its edges and the label's key.

#include "lobby/enlist_rules.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    float ratio;
    bool moved;
    float progressX, labelX;
    // Empty when the layout leaves the label's width alone, which can happen even though the ring
    // and label move.
    std::optional<float> labelWidth;
};

// The shift grows with (1 - ratio) / 0.18 and stops at 1. Ratio 0.91 gives 0.5, so the ring sits
// at 26.5 - 125 = -98.5 and the label at 43. From 0.82 down the positions stay at -72 and 39, but
// the width still follows the ratio: 147.6, then 101.25 at 0.5625.
TEST(EnlistRulesTest, NarrowScreensMoveTheRingAndTheLabelIn) {
    const LayoutCase cases[] = {
        {1.0f, false, 0, 0, std::nullopt},
        {1.3f, false, 0, 0, std::nullopt},
        {0.91f, true, 53.0f * 0.5f - 125.0f, 47.0f - 4.0f, std::nullopt},
        {0.82f, true, -72.0f, 39.0f, 0.82f * 300.0f * 0.6f},
        {0.5625f, true, -72.0f, 39.0f, 0.5625f * 300.0f * 0.6f},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.ratio);
        const std::optional<EnlistProgressLayout> layout = EnlistProgressLayoutFor(c.ratio);
        // Must be an ASSERT, since the lines below dereference the layout once a row expects one.
        ASSERT_EQ(layout.has_value(), c.moved);
        if (!layout) continue;
        EXPECT_NEAR(layout->progressX, c.progressX, 1e-3f);
        EXPECT_NEAR(layout->labelX, c.labelX, 1e-3f);
        ASSERT_EQ(layout->labelWidth.has_value(), c.labelWidth.has_value());
        if (c.labelWidth) {
            EXPECT_NEAR(*layout->labelWidth, *c.labelWidth, 1e-3f);
        }
    }
}

TEST(EnlistRulesTest, RefillStepAtItsEdges) {
    struct Case {
        int count, max;
        float remain;
        bool order;
        bool addCharge, restamp;
        float fill;
    };
    // Fill is (gap - remain) / gap. The order row uses 0.2 s in place of the 10 s passed in: 0.15
    // / 0.2 = 0.75. The maximum outranks a due timer, so 7 of 5 with nothing remaining restamps
    // and adds no charge.
    const Case cases[] = {
        {0, 5, 10.0f, false, false, false, 0.0f},  // just started
        {0, 5, 2.5f, false, false, false, 0.75f},  // 7.5 of 10 s
        {4, 5, 0.0f, false, true, false, 1.0f},    // due: the last charge
        {2, 5, 0.05f, true, false, false, 0.75f},  // 0.15 of 0.2 s
        {5, 5, 3.0f, false, false, true, 1.0f},    // full: restarted
        {7, 5, 0.0f, false, false, true, 1.0f},    // above the maximum: no charge
    };
    for (const Case& c : cases) {
        const EnlistRefillStep step = StepEnlistRefill(c.count, c.max, c.remain, c.order, 10.0f);
        EXPECT_EQ(step.addCharge, c.addCharge) << c.count << " " << c.remain;
        EXPECT_EQ(step.restamp, c.restamp) << c.count << " " << c.remain;
        EXPECT_NEAR(step.fill, c.fill, 1e-5f) << c.count << " " << c.remain;
    }
}

TEST(EnlistRulesTest, MergeOnlyOnAFullBoardWithAPairDuringAGeneralOrder) {
    struct Case {
        bool order, general;
        int capacity, board;
        bool pair;
        std::string_view key;
    };
    // Here capacity is the number of pieces and board the number of cells, so 12 on 10 still
    // counts as full. Each "ENLIST" row drops one condition of the first row.
    const Case cases[] = {
        {true, true, 10, 10, true, "MERGE"},   {true, true, 12, 10, true, "MERGE"},
        {true, true, 9, 10, true, "ENLIST"},   {true, true, 10, 10, false, "ENLIST"},
        {true, false, 10, 10, true, "ENLIST"}, {false, true, 10, 10, true, "ENLIST"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnlistLabelKey(c.order, c.general, c.capacity, c.board, c.pair), c.key);
    // The label is appended to whatever the string holds, so a reused buffer has to be cleared
    // first or "kept" would stay in front.
    std::string label = "kept";
    label.clear();
    AppendEnlistLabel(label, "Enlist", 0, 12);
    EXPECT_EQ(label, "Enlist\n(0 / 12)");
}

}  // namespace

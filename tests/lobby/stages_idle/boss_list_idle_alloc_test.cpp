// Frames of the open boss list allocate nothing: with every boss open and
// their cool-downs running, the cells' timer texts change each second
// without a heap allocation.

#include <gtest/gtest.h>

#include "../stage_lists_fixture.h"
#include "support/counting_new.h"

namespace {

TEST(BossListIdleFrames, TheCounterSeesAllocations) {
    Counting counting;
    auto* p = new int(3);
    delete p;
    EXPECT_GE(counting.count(), 1);
}

TEST(BossListIdleFrames, RunningCoolDownsCountDownWithoutAllocating) {
    StageListsFixture f;
    GameDataManager::stage = 1021;
    for (int i = 0; i < 18; ++i) f.admob->StartTimeData(BossItem::GetTimeType(i));
    f.OpenBossList();
    BossSelectPopup* list = f.BossList();
    ASSERT_NE(list, nullptr);
    f.h.Advance(1.0);  // each visible text has changed once
    BossItem* cell = nullptr;
    for (RecyclingCellView* v : list->scroller.Live()->activeCellViews())
        if (!cell) cell = dynamic_cast<BossItem*>(v);
    ASSERT_NE(cell, nullptr);
    const std::string before = cell->timerText.Live()->text;
    Counting counting;
    f.h.Step(120);
    EXPECT_EQ(counting.count(), 0);
    EXPECT_NE(cell->timerText.Live()->text, before);  // the texts did change meanwhile
}

}  // namespace

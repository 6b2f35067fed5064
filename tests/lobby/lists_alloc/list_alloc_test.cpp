// Steady frames of an open lobby list allocate nothing: scrolling the 40-row
// training list (rows coming from and going back to their pool) and the
// upgrade list's ad rows counting down.

#include <gtest/gtest.h>

#include "../lists/lists_fixture.h"
#include "platform/ui/scroll_rect.h"
#include "support/counting_new.h"

namespace {

void ScrollFrame(ScrollRect& scroll, float& step, Harness& h) {
    float next = scroll.scrollOffset() + step;
    if (next > scroll.maxScrollOffset() || next < 0.0f) {
        step = -step;
        next = scroll.scrollOffset() + step;
    }
    scroll.SetScrollOffset(next);
    h.Step(1);
}

}  // namespace

TEST_F(ListsFixture, ScrollingTheTrainingListAllocatesNothingOnceWarm) {
    GameDataManager::itemLevels = {};
    GameDataManager::itemLevels[0] = 40;
    ShowLobby();
    OpenList(ScrollPanelType::TrainingScrollPanel);
    ScrollRect* scroll = List()->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    float step = 37.0f;
    // Warm-up: to the end and back, every row drawn once.
    const int pass = static_cast<int>(scroll->maxScrollOffset() / step) + 2;
    for (int i = 0; i < 2 * pass + 4; ++i) ScrollFrame(*scroll, step, h);
    Counting counting;
    for (int i = 0; i < 2 * pass; ++i) ScrollFrame(*scroll, step, h);
    EXPECT_EQ(counting.count(), 0);
}

TEST_F(ListsFixture, TheUpgradeListsTimersAllocateNothingOnceWarm) {
    ShowLobby();
    AdmobManager::Instance()->StampNow(TimeType::DoubleGoldReward);
    AdmobManager::Instance()->StampNow(TimeType::MobilizationReward);
    OpenList(ScrollPanelType::UpgradeScrollPanel);
    h.Advance(3.0);
    Counting counting;
    h.Advance(3.0);
    EXPECT_EQ(counting.count(), 0);
}

// Idle frames of the lobby board allocate nothing: with 49 pieces showing,
// after a merge has played out and while nothing moves, a frame makes no
// heap allocation.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../board_fixture.h"

// ---------------------------------------------------------------- counting

#include "support/counting_new.h"

// ---------------------------------------------------------------- the board

namespace {

TEST(BoardIdleFrames, TheCounterSeesAllocations) {
    Counting counting;
    auto* p = new int(3);
    delete p;
    EXPECT_GE(counting.count(), 1);
}

TEST(BoardIdleFrames, AFullBoardAllocatesNothingWhenIdle) {
    BoardFixture f;
    std::array<int, 49> levels{};
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int>(i % 40) + 1;
    levels[47] = 0;
    levels[48] = 0;
    levels[45] = 5;
    levels[46] = 5;
    f.Show(levels);
    f.Drag(45, 46);  // a merge, its tweens and its notifications
    f.h.Advance(2.0);
    ASSERT_EQ(GameDataManager::itemLevels[46], 6);
    Counting counting;
    f.h.Step(60);
    EXPECT_EQ(counting.count(), 0);
}

}  // namespace

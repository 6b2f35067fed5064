// The enlist button's steady frames allocate nothing: the label rebuilt in
// its kept buffer, the ring's fill, and at the maximum the timer restamped
// and written to the store (committed at each frame's end) every frame.

#include <gtest/gtest.h>

#include "../enlist_fixture.h"
#include "support/counting_new.h"

namespace {

struct SteadyCase {
    const char* name;
    int count;
    bool order, general;
};

class EnlistSteadyFrames : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(EnlistSteadyFrames, AllocateNothing) {
    const SteadyCase& c = GetParam();
    EnlistFixture f;
    f.store->AttachTo(f.h.engine());
    EnlistFixture::SetBoardCapacity(10);
    std::array<int, 49> levels{};
    for (int i = 0; i < 10; ++i) levels[static_cast<size_t>(i)] = i % 5 + 1;
    f.Show(levels);
    GameDataManager::enlistTickGap = 600.0f;
    GameDataManager::enlistCount = c.count;
    GameDataManager::maxEnlistCount = 5;
    GameDataManager::isMobilizationOrder = c.order;
    GameDataManager::generalMobilizationOn = c.general;
    // No charge falls due while the frames are counted (0.2 s during an order).
    f.StampEnlist(c.order ? -600.0 : 0.0);
    f.h.Step(30);
    const std::string label = f.Label();
    Counting counting;
    f.h.Step(60);
    EXPECT_EQ(counting.count(), 0);
    EXPECT_EQ(f.Label(), label);
    EXPECT_EQ(GameDataManager::enlistCount, c.count);
}

INSTANTIATE_TEST_SUITE_P(States, EnlistSteadyFrames,
                         ::testing::Values(SteadyCase{"Refilling", 2, false, false},
                                           SteadyCase{"Full", 5, false, false},
                                           SteadyCase{"GeneralMobilizationMerge", 3, true, true}),
                         [](const ::testing::TestParamInfo<SteadyCase>& info) {
                             return info.param.name;
                         });

}  // namespace

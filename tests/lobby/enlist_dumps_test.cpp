// What the script runner's dumps show: every timer by its TimeType name,
// the banners newest last with their colour and duration.

#include <gtest/gtest.h>

#include "enlist_fixture.h"

namespace {

// No frame runs between the stamp and the dump, so a gap of 4 s stamped 1.5 s ago leaves 2.5 s;
// "remain" shows that as the whole number 2.
TEST(EnlistDumpsTest, TimersByName) {
    EnlistFixture f;
    f.Show(Levels({{0, 1}}));
    GameDataManager::enlistTickGap = 4.0f;
    GameDataManager::enlistCount = 0;
    f.StampEnlist(1.5);
    const nlohmann::json timers = DumpTimers();
    EXPECT_EQ(timers.size(), static_cast<size_t>(RewardTimerStore::kTimerCount));
    const nlohmann::json& enlist = timers.at("Enlist");
    EXPECT_DOUBLE_EQ(enlist["stamp"].get<double>(), f.Stamp());
    EXPECT_DOUBLE_EQ(enlist["gap"].get<double>(), 4.0);
    EXPECT_EQ(enlist["remain"], 2);
    EXPECT_NEAR(enlist["remainFloat"].get<double>(), 2.5, 1e-5);
    // A timer that was not started here has null as its stamp, not 0.
    EXPECT_TRUE(timers.at("GoldLuckyBoxClaim")["stamp"].is_null());
    const nlohmann::json& rating = timers.at("Rating");
    EXPECT_EQ(rating["gap"], f.timers->ratingGapTime);
    EXPECT_EQ(rating["stamp"], static_cast<double>(f.timers->lastRatingTick));
}

TEST(EnlistDumpsTest, BannersNewestLast) {
    EnlistFixture f;
    f.effects->ShowTextEffect("first", Color::yellow(), 0.4f);
    f.effects->ShowTextEffect("second", Color::blue(), 0.7f);
    f.effects->ShowTextEffect("third", Color(0.5f, 0.5f, 0.5f, 1.0f), 1.0f);
    f.h.Step(1);
    const nlohmann::json banners = f.Banners();
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0]["text"], "first");
    EXPECT_EQ(banners[0]["color"], "yellow");
    // The exact match needs the short decimal in the dump: 0.4f merely widened to double is about
    // 0.400000006, which differs from 0.4.
    EXPECT_EQ(banners[0]["duration"], 0.4);
    EXPECT_EQ(banners[1]["color"], "blue");
    EXPECT_EQ(banners[2]["text"], "third");
    // A colour dumped without a name appears as its four components; 0.5 and 1 are exact in
    // binary, so equality works.
    EXPECT_EQ(banners[2]["color"], nlohmann::json::array({0.5f, 0.5f, 0.5f, 1.0f}));
    // Each goes after twice its duration.
    f.h.Advance(0.85);
    // About 0.87 s have passed: "first" ended at 0.8 s, "second" lasts until 1.4 s and "third"
    // until 2 s.
    const nlohmann::json later = f.Banners();
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0]["text"], "second");
}

}  // namespace

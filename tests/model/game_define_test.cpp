/*
 * Pins the shared constants and checks two helpers: the shutter distance, computed on first read
 * and then held, and the percent roll, which turns a chance into one integer draw. Both rest on
 * static state, so the tests set the screen or the random seed before the first call and use the
 * reset functions to start afresh.
 */
#include "model/game_define.h"

#include <gtest/gtest.h>

#include "model_test_support.h"

using GameDefineTest = ModelTest;

TEST_F(GameDefineTest, Constants) {
    EXPECT_EQ(GameDefine::basisWidth, 1080.0f);
    EXPECT_EQ(GameDefine::basisHeight, 1920.0f);
    EXPECT_EQ(GameDefine::maxCellCount, 49);
    EXPECT_EQ(GameDefine::maxBattleCount, 24);
    EXPECT_EQ(GameDefine::maxRankStep, 40);
    EXPECT_EQ(GameDefine::maxTrainingLevelDefault, 99);
    EXPECT_EQ(GameDefine::maxMedalLevelDefault, 20);
    EXPECT_EQ(GameDefine::maxEpisode, 108);
    EXPECT_EQ(GameDefine::endlessMaxEpisode, 999);
    EXPECT_EQ(GameDefine::maxBossCount, 18);
    EXPECT_EQ(GameDefine::bossLevelStart, 1000000);
    EXPECT_EQ(GameDefine::interstitialIntervalMins, 9);
    EXPECT_EQ(GameDefine::interstitialIntervalSeconds, 540);
    EXPECT_EQ(GameDefine::enlistTickGapForMobilizationOrder, 0.2f);
    EXPECT_EQ(GameDefine::probabilityPersonaltyEducation, 2.0f);
    EXPECT_EQ(GameDefine::probabilitySpecialPromotion, 2.0f);
    EXPECT_EQ(GameDefine::event_ver, "v3");
    EXPECT_EQ(GameDefine::fb_event_ver, "v2");
    EXPECT_EQ(GameDefine::restrictedUpgradeLevelsLength, 11);
    EXPECT_EQ(GameDefine::restrictedPresentFlagLength, 4);
    EXPECT_EQ(GameDefine::restrictedBossClearFlagLength, 12);
    EXPECT_EQ(GameDefine::SufficientConditionForEnablePackageCommon, 3);
}

TEST_F(GameDefineTest, ShutterDistanceIsTakenOnceFromTheScreen) {
    // The resolution must be set before the first mainUIMoveDest call, because that call fixes the
    // value until ResetForTests.
    Screen::SetResolution(1080, 2340);
    // 1920 x 1080 / 2340 x 0.5 in single precision
    EXPECT_FLOAT_EQ(GameDefine::mainUIMoveDest(), 443.07693f);
    EXPECT_EQ(GameDefine::mainUIMoveDest(), GameDefine::ComputeMainUIMoveDest(1080.0f, 2340.0f));
    Screen::SetResolution(1080, 1920);
    EXPECT_FLOAT_EQ(GameDefine::mainUIMoveDest(), 443.07693f);  // a later resize is not followed
    // Only after this reset is 1080 x 1920 taken up: 1920 x 1080 / 1920 x 0.5 = 540.
    GameDefine::ResetForTests();
    EXPECT_EQ(GameDefine::mainUIMoveDest(), 540.0f);
}

TEST_F(GameDefineTest, TwoPercentChanceDrawsZeroOutOfFifty) {
    // A chance of p percent becomes a draw out of 100 / p, so 2 gives 50. Zero and below give 0,
    // which means no chance at all.
    EXPECT_EQ(GameDefine::PercentChanceDrawRange(2.0f), 50);
    EXPECT_EQ(GameDefine::PercentChanceDrawRange(0.0f), 0);
    EXPECT_EQ(GameDefine::PercentChanceDrawRange(-1.0f), 0);
    EXPECT_FALSE(GameDefine::RollPercentChance(0.0f));

    // Each roll is exactly one gameplay draw of Range(0, 50) that must be 0.
    Random::ResetForTests(77, 2);
    // Seeded like the gameplay stream, so the two stay in step only while each roll takes one
    // draw.
    RandomStream replica(77);
    int hits = 0;
    const int rolls = 20000;
    for (int i = 0; i < rolls; ++i) {
        const bool hit = GameDefine::RollPercentChance(GameDefine::probabilitySpecialPromotion);
        ASSERT_EQ(hit, replica.Range(0, 50) == 0) << i;
        hits += hit ? 1 : 0;
    }
    // About 400 expected; a draw out of 100 would give about 200.
    EXPECT_GT(hits, 320);
    EXPECT_LT(hits, 480);
}

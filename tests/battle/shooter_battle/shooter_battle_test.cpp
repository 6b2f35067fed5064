// The shooter inside the whole battle: the volley stream against the real
// battle manager's grid hold and volley ends.

#include <vector>

#include "app/battle_test_support.h"
#include "battle/ball.h"
#include "platform/core/engine.h"

class ShooterBattleTest : public BattleAppTest {
  protected:
    // Scaled time at which each ball of the stage first had a speed.
    std::vector<float> launches;
    std::vector<Handle<Ball>> seen;

    void Sample() {
        Player* p = gm().player.Get();
        for (auto& hb : p->balls) {
            Ball* b = hb.Get();
            if (b && b->Speed > 0.0f && std::find(seen.begin(), seen.end(), hb) == seen.end()) {
                seen.push_back(hb);
                launches.push_back(Time::time());
            }
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            RunOk("frames 1");
            Sample();
        }
    }
    void StartStage() {
        SetBoard({6, 5});
        GameDataManager::stage = 30;
        RunOk("battle 30");
        ASSERT_TRUE(UntilReady());
        RunOk("aim 80");  // the press; holding still fires in the next frame
        Frames(1);
        ASSERT_EQ(launches.size(), 1u);
    }
    // One frame of scaled time.
    static float FrameTime() { return Time::timeScale() / 60.0f; }
};

TEST_F(ShooterBattleTest, BallsFollowEverySpawnIntervalWithoutALostFrame) {
    StartStage();
    Frames(120);
    ASSERT_GE(launches.size(), 5u);
    for (size_t i = 1; i < launches.size(); ++i) {
        SCOPED_TRACE(i);
        const float gap = launches[i] - launches[i - 1];
        // The first frame whose time has reached 0.25 s, not one later.
        EXPECT_GE(gap, 0.25f - 1e-4f);
        EXPECT_LT(gap, 0.25f + FrameTime() - 1e-4f);
    }
}

TEST_F(ShooterBattleTest, AGridHeldUpPastTwoSecondsHoldsTheNextBall) {
    StartStage();
    // A grid move that does not end: the holding timer runs.
    GameManager::isMoveGrid = true;
    const int perSecond = static_cast<int>(60.0f / Time::timeScale()) + 1;
    Frames(3 * perSecond);
    const size_t held = launches.size();
    EXPECT_GE(gm().timerForMoveGridHolding, 2.0f);
    // After 2 s of holding no further ball leaves; the balls up to then did.
    EXPECT_GE(held, 8u);
    Frames(perSecond);
    EXPECT_EQ(launches.size(), held);
    const float heldUntil = Time::time();
    GameManager::isMoveGrid = false;
    Frames(perSecond);
    ASSERT_GT(launches.size(), held);
    // The move's end frees the stream within a frame and the interval.
    EXPECT_LE(launches[held] - heldUntil, 0.25f + 2.0f * FrameTime());
}

TEST_F(ShooterBattleTest, TheLastBallBackAfterTheLastVolleyLosesTheStage) {
    SetBoard({1});
    GameDataManager::stage = 30;
    RunOk("battle 30");
    ASSERT_TRUE(UntilReady());
    RunOk("aim 90\nframes 1\naim 90\nframes 1\naim off");
    ASSERT_TRUE(FramesUntil([] { return GameManager::isOutOfAmmo; }));
    Player* p = gm().player.Get();
    EXPECT_FALSE(gm().failed);
    ASSERT_TRUE(FramesUntil([this] { return gm().failed; }));
    EXPECT_EQ(p->totalStopedBallsCount, p->totalBallsCount);
    EXPECT_FALSE(Player::isBallSpawning);
}

TEST_F(ShooterBattleTest, TheRecallBringsTheLastBallsBackAndTheLossFollows) {
    SetBoard({1});
    GameDataManager::stage = 30;
    RunOk("battle 30");
    ASSERT_TRUE(UntilReady());
    RunOk("aim 100\nframes 1\naim 100\nframes 1\naim off");
    ASSERT_TRUE(FramesUntil([] { return GameManager::isOutOfAmmo; }));
    Player* p = gm().player.Get();
    ASSERT_FALSE(p->balls.empty());  // the last balls still fly
    EXPECT_FALSE(gm().failed);
    gm().RemoveAllBallsByForce();
    RunOk("frames 2");
    EXPECT_TRUE(p->balls.empty());
    EXPECT_EQ(p->totalStopedBallsCount, p->totalBallsCount);
    EXPECT_TRUE(gm().failed);
}

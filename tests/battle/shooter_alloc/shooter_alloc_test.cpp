// Counts heap allocations made inside fixed steps: once the pools and lists
// are warm, stepping and bouncing balls allocates nothing.

#include "battle/shooter_fixture.h"
#include "platform/core/engine.h"
#include "support/counting_new.h"

namespace {
bool InFixedStep() {
    return Engine::HasCurrent() && Engine::Current().inFixedStep();
}
}  // namespace

class ShooterAllocTest : public ShooterTest {
  protected:
    int volleysLeft = 0;
    void TearDown() override {
        g_countWhen = nullptr;
        ShooterTest::TearDown();
    }
    void SetUp() override {
        ShooterTest::SetUp();
        g_countWhen = InFixedStep;
        // Blocks to bounce off between the walls.
        for (int i = 0; i < 9; ++i) {
            Box({-2.5f + 0.625f * static_cast<float>(i), 1.5f + 0.3f * static_cast<float>(i % 3)});
        }
        player->TurnEnded.Connect([this] {
            player->SetUpNewBalls();
            if (volleysLeft-- > 0) {
                for (int i = 0; i < 60; ++i) player->AddBall(5, 3);
            } else {
                GameManager::isOutOfAmmo = true;
            }
        });
        player->SubscribeToInputManager();
    }

    // A first volley of 60 balls, all back: the pool, the lists and the
    // physics grid are warm.
    void WarmUp(float degrees) {
        LoadVolley(60);
        PressAim(degrees);
        MoveAim(degrees);
        while (player->totalStopedBallsCount < 60) h.Step(1);
    }
};

TEST_F(ShooterAllocTest, WarmStepsOfBouncingBallsAllocateNothing) {
    volleysLeft = 1;
    WarmUp(70.0f);
    // The floor only reflects now, so every ball of the second volley keeps flying.
    floor->tag = "Untagged";
    while (Player::isBallSpawning || player->totalBallsCount < 120) h.Step(1);
    ASSERT_EQ(player->balls.size(), 60u);
    const Counting counting;
    h.Step(600);  // ten seconds of bounces off walls and blocks
    EXPECT_EQ(player->balls.size(), 60u);
    EXPECT_EQ(counting.count(), 0);
}

TEST_F(ShooterAllocTest, WarmStepsWithWeaponColoursAllocateNothing) {
    volleysLeft = 1;
    WarmUp(110.0f);
    floor->tag = "Untagged";
    while (Player::isBallSpawning || player->totalBallsCount < 120) h.Step(1);
    GameManager::isStrengthen = true;
    GameManager::isSprayedBullet = true;
    const Counting counting;
    h.Step(120);
    EXPECT_EQ(counting.count(), 0);
}

// Returning a ball raises HitFloor and deactivates it into its pool: the
// signal's snapshot and the activation walk's lists are reused once warm.
TEST_F(ShooterAllocTest, WarmReturnsAllocateNothing) {
    volleysLeft = 2;
    WarmUp(70.0f);
    const int warmBalls = player->totalBallsCount;
    const Counting counting;
    for (int f = 0; f < 3000 && player->totalStopedBallsCount < player->totalBallsCount; ++f) {
        h.Step(1);
    }
    EXPECT_EQ(player->totalStopedBallsCount, player->totalBallsCount);
    EXPECT_GT(player->totalBallsCount, warmBalls);
    EXPECT_EQ(counting.count(), 0);
}

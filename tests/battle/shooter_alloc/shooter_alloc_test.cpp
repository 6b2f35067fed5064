// Counts heap allocations made inside fixed steps: once the pools and lists
// are warm, stepping and bouncing balls allocates nothing.

#include <atomic>
#include <cstdlib>
#include <new>

#include "battle/shooter_fixture.h"
#include "platform/core/engine.h"

namespace {
std::atomic<long> g_fixedStepAllocs{0};

void* Allocate(std::size_t n) {
    if (Engine::HasCurrent() && Engine::Current().inFixedStep()) ++g_fixedStepAllocs;
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

class ShooterAllocTest : public ShooterTest {
  protected:
    int volleysLeft = 0;
    void SetUp() override {
        ShooterTest::SetUp();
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
    g_fixedStepAllocs = 0;
    h.Step(600);  // ten seconds of bounces off walls and blocks
    EXPECT_EQ(player->balls.size(), 60u);
    EXPECT_EQ(g_fixedStepAllocs.load(), 0);
}

TEST_F(ShooterAllocTest, WarmStepsWithWeaponColoursAllocateNothing) {
    volleysLeft = 1;
    WarmUp(110.0f);
    floor->tag = "Untagged";
    while (Player::isBallSpawning || player->totalBallsCount < 120) h.Step(1);
    GameManager::isStrengthen = true;
    GameManager::isSprayedBullet = true;
    g_fixedStepAllocs = 0;
    h.Step(120);
    EXPECT_EQ(g_fixedStepAllocs.load(), 0);
}

// Returning a ball raises HitFloor (the engine's Signal copies its listeners)
// and deactivates it into its pool (the engine's activation walk gathers the
// components in a new list): enabled once the engine does both without
// allocating.
TEST_F(ShooterAllocTest, DISABLED_WarmReturnsAllocateNothing) {
    volleysLeft = 2;
    WarmUp(70.0f);
    const int warmBalls = player->totalBallsCount;
    g_fixedStepAllocs = 0;
    for (int f = 0; f < 3000 && player->totalStopedBallsCount < player->totalBallsCount; ++f) {
        h.Step(1);
    }
    EXPECT_EQ(player->totalStopedBallsCount, player->totalBallsCount);
    EXPECT_GT(player->totalBallsCount, warmBalls);
    EXPECT_EQ(g_fixedStepAllocs.load(), 0);
}

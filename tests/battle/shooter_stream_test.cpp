/*
 * Measures the stream of balls in whole frames: when each one leaves, when a volley ends and how
 * the next one joins on. The TurnEnded handler plays the battle's part by loading the next entry
 * of `volleys`, or by reporting no ammo when that list is empty. Tests load the first volley,
 * start the fire with a press and a move, and let Track step the engine while Sample notes each
 * new launch. Expected frames are counted from the one in which the fire started.
 */
#include "battle/shooter_fixture.h"
#include "shell/sound_effect_manager.h"

class ShooterStreamTest : public ShooterTest {
  protected:
    // Frame numbers at which each ball of the stage left the shooter.
    std::vector<uint64_t> launches;
    std::vector<uint64_t> turnEnds;
    std::vector<int> volleys;  // balls of each later volley, loaded at its turn end
    std::vector<Handle<Ball>> seen;

    void SetUp() override {
        ShooterTest::SetUp();
        player->TurnEnded.Connect([this] {
            turnEnds.push_back(Time::frameCount());
            // The battle's volley end loads the next unit, or nothing when none is left.
            player->SetUpNewBalls();
            // The handler only loads the balls and does not call StartTurn; the player carries on
            // with them by itself.
            if (!volleys.empty()) {
                for (int i = 0; i < volleys.front(); ++i) player->AddBall(5, 3);
                volleys.erase(volleys.begin());
            } else {
                GameManager::isOutOfAmmo = true;
            }
        });
        player->SubscribeToInputManager();
    }

    // Records launches: a ball is launched when it first has a speed.
    void Track(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Sampling before the step catches a ball that left during StartFire, before Track was
            // called. The extra sample after the loop covers the last step.
            Sample();
            h.Step(1);
        }
        Sample();
    }
    void Sample() {
        for (auto& hb : player->balls) {
            Ball* b = hb.Get();
            // `seen` keeps the handle of each ball already counted, so one that flies for many
            // frames is recorded once.
            if (b && b->Speed > 0.0f && std::find(seen.begin(), seen.end(), hb) == seen.end()) {
                seen.push_back(hb);
                launches.push_back(Time::frameCount());
            }
        }
    }
    void StartFire(float degrees = 90.0f) {
        PressAim(degrees);
        // The move goes to the same point as the press. The press alone fires nothing; this
        // accepted drag releases the first ball at once.
        MoveAim(degrees);
    }
};

TEST_F(ShooterStreamTest, ABallEveryQuarterSecondIsFifteenFrames) {
    LoadVolley(4);
    EXPECT_EQ(player->nRemainingBalls.Get()->text, "x4");
    StartFire();
    const uint64_t first = Time::frameCount();
    EXPECT_EQ(player->nRemainingBalls.Get()->text, "x3");
    Track(80);
    ASSERT_EQ(launches.size(), 4u);
    // 0.25 s at 60 frames a second is 15 frames, so the balls leave at +0, +15, +30 and +45.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(launches[i], first + 15 * i) << i;
    ASSERT_EQ(turnEnds.size(), 1u);
    // The turn ends a full interval after the last ball, at 45 + 15 = 60, not together with it.
    EXPECT_EQ(turnEnds[0], first + 60);
    EXPECT_EQ(player->nRemainingBalls.Get()->text, "x0");
    EXPECT_FALSE(Player::isBallSpawning);
    EXPECT_TRUE(Player::isBallSpawnComplete);
}

TEST_F(ShooterStreamTest, VolleysFollowEachOtherWithoutPauseUntilNoneIsLoaded) {
    volleys = {2, 3};
    LoadVolley(2);
    StartFire();
    const uint64_t first = Time::frameCount();
    Track(200);
    ASSERT_EQ(turnEnds.size(), 3u);
    // Volleys of 2, 2 and 3 balls take 30, 30 and 45 frames, which puts the ends at 30, 60 and
    // 105. Each next volley's first ball leaves in the frame its predecessor ends.
    EXPECT_EQ(turnEnds[0], first + 30);
    EXPECT_EQ(turnEnds[1], first + 60);
    EXPECT_EQ(turnEnds[2], first + 105);
    const std::vector<uint64_t> want = {first,      first + 15, first + 30, first + 45,
                                        first + 60, first + 75, first + 90};
    // The last volley's balls fly up and come back; launches stay as they were.
    ASSERT_GE(launches.size(), 7u);
    EXPECT_EQ(std::vector<uint64_t>(launches.begin(), launches.begin() + 7), want);
    EXPECT_FALSE(Player::isBallSpawning);
    EXPECT_EQ(player->totalBallsCount, 7);
}

TEST_F(ShooterStreamTest, EveryVolleyStartsAlongTheCurrentAimAndPlaysReload) {
    GameObject& so = h.scene().CreateGameObject("Sound");
    SoundEffectManager& sound = so.AddComponent<SoundEffectManager>();
    volleys = {1};
    LoadVolley(1);
    // Loading the first volley already plays the sound once, so the sound manager has to exist
    // before LoadVolley.
    EXPECT_EQ(sound.CountOf("reload"), 1);
    StartFire(60.0f);
    Ball* first = player->newBalls[0].Get();
    EXPECT_EQ(first->transform().position(), Vector3(kShooterAt));
    // One ball means one interval, so 15 frames reach exactly the turn end, and the next volley's
    // ball has just left.
    Track(15);
    ASSERT_EQ(turnEnds.size(), 1u);
    EXPECT_EQ(sound.CountOf("reload"), 2);
    Ball* second = player->newBalls[0].Get();
    ASSERT_NE(second, first);
    EXPECT_FLOAT_EQ(second->Speed, 10.0f);
    // The second volley gets no new input, yet flies along the held aim: cos 60 = 0.5.
    EXPECT_NEAR(second->Direction.x, 0.5f, 1e-5f);
    EXPECT_EQ(player->nRemainingBalls.Get()->text, "x0");
}

TEST_F(ShooterStreamTest, HidingTheShooterEndsTheStreamForGood) {
    LoadVolley(3);
    StartFire();
    Track(5);
    player->gameObject().SetActive(false);
    Player::isBallSpawning = false;  // as the game over does
    // Long enough for the two remaining balls, due at 15 and 30 frames, and for the turn end at
    // 45, had the stream gone on.
    Track(60);
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_TRUE(turnEnds.empty());
}

TEST_F(ShooterStreamTest, AReleaseWithoutAnAcceptedDragFiresNothing) {
    LoadVolley(2);
    PressAim(90.0f);
    Vector2 p = AimPoint(90.0f);
    h.ReleaseAt(p.x, p.y);
    Track(30);
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(Player::isBallSpawning);
}

TEST_F(ShooterStreamTest, TheShooterIsKeptInsideTheFieldAtEachTurn) {
    // Both x and z are put out of place; starting the turn must pull x back inside the right side,
    // set z to 0 and leave y as it is.
    player->transform().SetPosition(Vector3(9.0f, -2.95f, 4.0f));
    LoadVolley(1);
    const Vector3 at = player->transform().position();
    EXPECT_FLOAT_EQ(at.x, 2.8125f - player->transform().localScale.x);
    EXPECT_FLOAT_EQ(at.y, -2.95f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
}

/*
 * Follows a ball from being loaded at the shooter, through its flight and bounces, to its return
 * into the pool. The player moves the balls of its list in FixedUpdate; a ball that meets the
 * floor raises HitFloor, leaves the list and is deactivated for reuse by a later volley. Tests
 * call FixedUpdate directly for exact single steps, and h.Step where frames, timers or the counter
 * matter. Weapon flags are static and change the colours while they are up.
 */
#include "battle/shooter_fixture.h"
#include "model/game_utils.h"

class ShooterBallTest : public ShooterTest {
  protected:
    std::vector<Ball*> returned;
    void SetUp() override { ShooterTest::SetUp(); }
    // Adds a listener next to the shooter's own. It has to be connected before the step in which
    // the ball lands, as the signal is raised inside that step.
    void Watch(Ball& b) {
        b.HitFloor.Connect([this](Ball* x) { returned.push_back(x); });
    }
};

// Loaded balls are in both lists, balls and newBalls, and have neither speed nor direction, so ten
// steps leave them at the shooter.
TEST_F(ShooterBallTest, LoadedBallWaitsAtTheShooterAsNew) {
    LoadVolley(2, 40, 12);
    ASSERT_EQ(player->balls.size(), 2u);
    ASSERT_EQ(player->newBalls.size(), 2u);
    EXPECT_EQ(player->totalBallsCount, 2);
    EXPECT_EQ(player->power, 40);
    EXPECT_EQ(player->rank, 12);
    EXPECT_EQ(player->nRemainingBalls.Get()->text, "x2");
    for (auto& hb : player->balls) {
        Ball* b = hb.Get();
        EXPECT_EQ(b->power, 40);
        EXPECT_EQ(b->rank, 12);
        EXPECT_FLOAT_EQ(b->Speed, 0.0f);
        EXPECT_EQ(b->Direction, Vector3::zero());
        EXPECT_FLOAT_EQ(b->transform().localScale.x, 0.25f * kStep);
        EXPECT_EQ(b->transform().position(), Vector3(kShooterAt));
        EXPECT_EQ(b->spr.Get()->color, GameUtils::GetPowerColorByRank(12));
    }
    h.Step(10);
    EXPECT_EQ(player->balls[0].Get()->transform().position(), Vector3(kShooterAt));
}

// A step covers 0.2 units, so the direction (0.6, 0.8) moves the ball by 0.12 and 0.16.
TEST_F(ShooterBallTest, MovesSpeedTimesTheFixedStep) {
    Ball& b = FlyingBall({0.0f, 0.0f}, {0.6f, 0.8f});
    player->FixedUpdate();
    EXPECT_NEAR(b.transform().position().x, 0.12f, 1e-6f);
    EXPECT_NEAR(b.transform().position().y, 0.16f, 1e-6f);
}

struct BounceCase {
    const char* name;
    Vector2 at;
    Vector2 dir;
    Vector2 wantDir;
};

// A bounce flips the part of the direction that faces the surface and keeps the other. The block
// side row uses (1, 0.6), which is not of unit length, and expects it back as (-1, 0.6):
// directions are never normalised on the way.
TEST_F(ShooterBallTest, BouncesOffWallsAndBlocks) {
    Box({0.0f, 1.0f});  // a block whose bottom face is at 1 - 0.28125
    const float s = std::sqrt(0.5f);
    const BounceCase cases[] = {
        {"right side", {2.55f, 0.0f}, {s, s}, {-s, s}},
        {"left side", {-2.55f, 0.0f}, {-s, s}, {s, s}},
        {"top wall", {1.0f, 2.95f}, {s, s}, {s, -s}},
        {"block bottom", {0.0f, 0.5f}, {0.0f, 1.0f}, {0.0f, -1.0f}},
        {"block side", {-0.7f, 1.0f}, {1.0f, 0.6f}, {-1.0f, 0.6f}},
    };
    for (const BounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ball& b = FlyingBall(c.at, c.dir);
        // Up to three steps, as some starts are more than one step of 0.2 away from the surface
        // they should hit.
        for (int i = 0; i < 3; ++i) player->FixedUpdate();
        EXPECT_NEAR(b.Direction.x, c.wantDir.x, 1e-5f);
        EXPECT_NEAR(b.Direction.y, c.wantDir.y, 1e-5f);
        // FixedUpdate moves every listed ball, so the old one is removed before the next case.
        player->DestroyAllBalls();
    }
}

TEST_F(ShooterBallTest, SideHitMovesTheBallOntoTheWallBelowTheTopOnly) {
    const float s = std::sqrt(0.5f);
    Ball& low = FlyingBall({2.5f, 0.0f}, {s, s});
    player->FixedUpdate();  // x 2.6414: the ray reaches the line at 2.734375
    EXPECT_FLOAT_EQ(low.transform().position().x, kSideX - 0.125f * kStep);
    EXPECT_LT(low.Direction.x, 0.0f);
    player->DestroyAllBalls();

    // Near the top the ball still turns round but is not set onto the wall: it stays where the
    // step took it, at 2.5 + 0.2 * 0.7071 = 2.6414.
    Ball& high = FlyingBall({2.5f, 2.8f}, {s, s});
    player->FixedUpdate();
    EXPECT_NEAR(high.transform().position().x, 2.5f + 0.2f * s, 1e-5f);
    EXPECT_LT(high.Direction.x, 0.0f);
}

struct FlatCase {
    const char* name;
    Vector2 at;
    Vector2 dir;
    float wantY;
};

// After a bounce the vertical part is at least 0.03 in size, or a ball could travel almost level
// between the sides for a very long time. The sign is kept, and an exactly level ball is sent
// upwards. On the block top -0.02 is first reflected to 0.02 and then raised to 0.03; 0.0999 is
// steep enough and stays.
TEST_F(ShooterBallTest, ABounceLeavesAtLeastAMinimumVerticalPart) {
    // The centre at -1 plus half of the size 4 puts the top face at 1.
    Box({0.0f, -1.0f}, 4.0f);  // a wide block: top face at y 1
    const float flat = std::sqrt(1.0f - 0.01f * 0.01f);
    const FlatCase cases[] = {
        {"side, rising", {2.45f, 0.0f}, {flat, 0.01f}, 0.03f},
        {"side, falling", {2.45f, 0.0f}, {flat, -0.01f}, -0.03f},
        {"side, level", {2.45f, 2.5f}, {1.0f, 0.0f}, 0.03f},
        {"block top", {1.5f, 1.006f}, {0.9f, -0.02f}, 0.03f},
        {"steep enough", {2.45f, 0.0f}, {0.995f, 0.0999f}, 0.0999f},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ball& b = FlyingBall(c.at, c.dir);
        const float oldX = b.Direction.x;
        player->FixedUpdate();
        EXPECT_FLOAT_EQ(b.Direction.y, c.wantY);
        // Never renormalised: only the vertical part changes.
        EXPECT_FLOAT_EQ(std::fabs(b.Direction.x), std::fabs(oldX));
        player->DestroyAllBalls();
    }
}

// Only the middle ball of three is dropped, so the test also shows that removing it leaves the
// other two listed.
TEST_F(ShooterBallTest, TheFloorTakesTheBallBackToThePool) {
    LoadVolley(3);
    Ball& b = *player->balls[1].Get();
    Watch(b);
    b.transform().SetPosition(Vector3(0.5f, -2.9f, 0.0f));
    b.Direction = Vector3(0.0f, -1.0f, 0.0f);
    b.Speed = 10.0f;
    player->FixedUpdate();
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], &b);
    EXPECT_EQ(player->totalStopedBallsCount, 1);
    EXPECT_EQ(player->balls.size(), 2u);
    EXPECT_FALSE(b.gameObject().activeInHierarchy());
    EXPECT_FALSE(b.listed);
    EXPECT_TRUE(PoolManager::GetPool(Player::kBallPoolName)->freeCount("Ball") == 1u);
}

// The first life leaves traces on purpose: a weapon colour, a hidden sprite with its show still
// pending, a rotation and a flight direction. The second volley has to clear them all, because the
// pool hands back the same object.
TEST_F(ShooterBallTest, APooledBallComesBackExactlyAsNew) {
    GameManager::isStrengthen = true;
    Ball& b = FlyingBall({0.0f, -2.9f}, {0.0f, -1.0f});
    b.Fire();
    b.transform().localRotation = 33.0f;
    const GameObject* object = &b.gameObject();
    player->FixedUpdate();
    ASSERT_FALSE(b.listed);
    // Lowered before reloading, since the colour expected below is that of the rank.
    GameManager::isStrengthen = false;

    LoadVolley(1, 9, 30);
    Ball& again = *player->balls.back().Get();
    EXPECT_EQ(&again.gameObject(), object);  // the same object, reused
    EXPECT_TRUE(again.gameObject().activeInHierarchy());
    EXPECT_TRUE(again.listed);
    EXPECT_FLOAT_EQ(again.Speed, 0.0f);
    EXPECT_EQ(again.Direction, Vector3::zero());
    EXPECT_EQ(again.power, 9);
    EXPECT_EQ(again.rank, 30);
    EXPECT_FLOAT_EQ(again.transform().localRotation, 0.0f);
    EXPECT_FLOAT_EQ(again.transform().localScale.y, 0.25f * kStep);
    EXPECT_TRUE(again.spr.Get()->enabled());
    EXPECT_EQ(again.spr.Get()->color, GameUtils::GetPowerColorByRank(30));
    EXPECT_EQ(again.HitFloor.listenerCount(), 1u);  // the shooter's, added once
    h.Step(10);  // the old life's pending show does not reach the new one
    EXPECT_TRUE(again.spr.Get()->enabled());
}

// The show is due at 0.09 s, between the fifth frame and the sixth. The ball has no speed, so it
// cannot land and be deactivated meanwhile.
TEST_F(ShooterBallTest, FireHidesTheSpriteFor0Point09Seconds) {
    Ball& b = FlyingBall({0.0f, 0.0f}, {0.0f, 1.0f}, 0.0f);
    b.Fire();
    EXPECT_FALSE(b.spr.Get()->enabled());
    h.Step(5);  // 0.083 s
    EXPECT_FALSE(b.spr.Get()->enabled());
    h.Step(1);  // 0.1 s
    EXPECT_TRUE(b.spr.Get()->enabled());
}

TEST_F(ShooterBallTest, RecallBringsEveryBallBackAtTheNextStep) {
    LoadVolley(4);
    const Vector2 starts[] = {{0, 0}, {1, 1}, {-1, 2}, {2, -1}};
    for (int i = 0; i < 4; ++i) {
        Ball& b = *player->balls[i].Get();
        b.transform().SetPosition(Vector3(starts[i]));
        b.Direction = Vector3(0.6f, 0.8f, 0.0f);
        b.Speed = 10.0f;
    }
    // None of the starts is near the floor, so a normal step returns no ball; the recall alone
    // must bring them back.
    player->FixedUpdate();
    EXPECT_EQ(player->balls.size(), 4u);
    // The recall stops the balls and puts them at the floor's position but leaves them in the
    // list. The next step then returns them by the usual way, which is what keeps the stopped
    // count equal to the total.
    player->RemoveAllBallsByForce();
    for (auto& hb : player->balls) {
        EXPECT_FLOAT_EQ(hb.Get()->Speed, 0.0f);
        EXPECT_EQ(hb.Get()->transform().position(), floor->transform().position());
    }
    player->FixedUpdate();
    EXPECT_TRUE(player->balls.empty());
    EXPECT_EQ(player->totalStopedBallsCount, player->totalBallsCount);
}

TEST_F(ShooterBallTest, BallsStepInTheOrderOfTheList) {
    // Return a then b: the pool hands b out first, so the list order differs
    // from the order the ball objects were made in.
    LoadVolley(2);
    Ball* a = player->balls[0].Get();
    Ball* b = player->balls[1].Get();
    // One step for each ball: a lands while b still waits at the shooter, then b lands. That makes
    // b the last one in and the first one out of the pool.
    for (Ball* x : {a, b}) {
        x->transform().SetPosition(Vector3(0.0f, -2.9f, 0.0f));
        x->Direction = Vector3(0.0f, -1.0f, 0.0f);
        x->Speed = 10.0f;
        player->FixedUpdate();
    }
    LoadVolley(2);
    ASSERT_EQ(player->balls[0].Get(), b);
    ASSERT_EQ(player->balls[1].Get(), a);
    std::vector<Ball*> order;
    // Both are set to land in the same step, so the order of the signals is the order in which the
    // balls were stepped.
    for (Ball* x : {a, b}) {
        x->HitFloor.Connect([&order](Ball* y) { order.push_back(y); });
        x->transform().SetPosition(Vector3(0.0f, -2.9f, 0.0f));
        x->Direction = Vector3(0.0f, -1.0f, 0.0f);
        x->Speed = 10.0f;
    }
    player->FixedUpdate();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], b);
    EXPECT_EQ(order[1], a);
}

// With both flags up the colour comes from the combined list, and it is picked in the fixed step,
// not in a frame.
TEST_F(ShooterBallTest, WeaponColoursAreDrawnAtEveryStep) {
    GameManager::isSprayedBullet = true;
    GameManager::isPenetrationBullet = true;
    Ball& b = FlyingBall({0.0f, 0.0f}, {0.0f, 1.0f}, 1.0f);
    const auto& list = SpriteManager::Instance()->explosiveSprayedBulletColors;
    player->FixedUpdate();
    EXPECT_NE(std::find(list.begin(), list.end(), b.spr.Get()->color), list.end());
    GameManager::isSprayedBullet = false;
    GameManager::isPenetrationBullet = false;
    // A colour that no step has set, so a repaint without a weapon would be noticed.
    b.spr.Get()->color = Color::black();
    player->FixedUpdate();
    EXPECT_EQ(b.spr.Get()->color, Color::black());  // no weapon: no change
}

// Balls that were never fired go back to the pool as well, and all five can be reused.
TEST_F(ShooterBallTest, GameOverGivesEveryBallBack) {
    LoadVolley(5);
    player->DestroyAllBalls();
    EXPECT_TRUE(player->balls.empty());
    EXPECT_EQ(PoolManager::GetPool(Player::kBallPoolName)->freeCount("Ball"), 5u);
}

// Unlike the balls, the counter is coloured by the frame, so h.Step is used here. When the weapon
// ends it goes back to the colour of rank 12.
TEST_F(ShooterBallTest, TheCounterTakesTheWeaponColourEveryFrame) {
    LoadVolley(3, 5, 12);
    TextMesh& counter = *player->nRemainingBalls.Get();
    const Color rankColor = GameUtils::GetPowerColorByRank(12);
    EXPECT_EQ(counter.color, rankColor);
    GameManager::isStrengthen = true;
    h.Step(1);
    const auto& list = SpriteManager::Instance()->strengthenColors;
    EXPECT_NE(std::find(list.begin(), list.end(), counter.color), list.end());
    GameManager::isStrengthen = false;
    h.Step(1);
    EXPECT_EQ(counter.color, rankColor);
}

TEST_F(ShooterBallTest, OutOfAmmoShowsTheRedText) {
    LoadVolley(1);
    player->SetOutOfAmmoText();
    const std::string& text = player->nRemainingBalls.Get()->text;
    // Finding the tag at position 0 means that the text starts with it; the closing tag is 8
    // characters long, hence the 8 below.
    EXPECT_EQ(text.rfind("<color=red>", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 8), "</color>");
}

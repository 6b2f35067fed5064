/*
 * Checks the row of aiming dots: where each dot lies, which ones are hidden, how they are turned
 * and what colour they take. Some tests call SetTrajectoryPoints directly with an origin, a drag
 * vector and an angle, which isolates the geometry. The others press, move and release the
 * pointer, so the call travels through the input manager to the player; that needs the
 * subscription made in SetUp.
 */
#include "battle/shooter_fixture.h"
#include "model/game_utils.h"

class ShooterDotsTest : public ShooterTest {
  protected:
    void SetUp() override {
        ShooterTest::SetUp();
        LoadVolley(2, 3, 12);  // rank 12: the second custom ball colour
        player->SubscribeToInputManager();
    }
    static Color DotColor(GameObject* dot) { return dot->GetComponent<SpriteRenderer>()->color; }
};

TEST_F(ShooterDotsTest, MadeOnceScaledAndHidden) {
    ASSERT_EQ(player->trajectoryDots.size(), 14u);
    for (auto& d : player->trajectoryDots) {
        GameObject* dot = d.Get();
        ASSERT_NE(dot, nullptr);
        EXPECT_FALSE(dot->activeSelf());
        // The size follows the field's step: 0.12 * 0.625 = 0.075.
        EXPECT_FLOAT_EQ(dot->transform().localScale.x, 0.12f * kStep);
    }
}

TEST_F(ShooterDotsTest, PressShowsEveryDotAtTheShooterInTheRankColour) {
    PressAim(90.0f);
    const Color want = GameUtils::GetPowerColorByRank(12);
    ASSERT_EQ(ShownDots().size(), 14u);
    for (GameObject* dot : ShownDots()) {
        EXPECT_EQ(dot->transform().position(), Vector3(kShooterAt));
        EXPECT_EQ(DotColor(dot), want);
    }
}

TEST_F(ShooterDotsTest, StraightUpLaysFourteenDotsEvery0Point4) {
    player->SetTrajectoryPoints(Vector3(kShooterAt), {0.0f, 1.0f}, 90.0f);
    for (size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(DotShown(i));
        EXPECT_NEAR(DotAt(i).x, 0.0f, 1e-5f);
        // The first dot lies one spacing away from the shooter, at -2.95 + 0.4 = -2.55. The last
        // is at -2.95 + 5.6 = 2.65, still under the top wall, so none is hidden.
        EXPECT_NEAR(DotAt(i).y, kShooterAt.y + 0.4f * static_cast<float>(i + 1), 1e-4f);
        EXPECT_NEAR(player->trajectoryDots[i].Get()->transform().rotation(), 90.0f, 1e-3f);
    }
}

TEST_F(ShooterDotsTest, DotsBeyondASideLineMirrorOnceAndFourMirrorsHideTheRest) {
    // At 30 degrees the eighth dot is the first past the right line (x 2.734375).
    const float angle = 30.0f, c = std::cos(angle * Mathf::Deg2Rad);
    // The drag vector and the angle disagree on purpose: (2, 1) points at about 26.57 degrees, not
    // 30. Positions must follow the angle and rotations the vector.
    player->SetTrajectoryPoints(Vector3(kShooterAt), {2.0f, 1.0f}, angle);
    const float right = player->rightEnd;
    for (size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const float x = 0.4f * static_cast<float>(i + 1) * c;
        if (i < 7) {
            EXPECT_TRUE(DotShown(i));
            EXPECT_NEAR(DotAt(i).x, x, 1e-4f);
        } else if (i < 11) {
            EXPECT_TRUE(DotShown(i));
            // Dot eight would be at x 0.4 * 8 * 0.866 = 2.771; mirrored at 2.734 it lands on
            // 2.698.
            EXPECT_NEAR(DotAt(i).x, 2.0f * right - x, 1e-4f);
        } else {
            EXPECT_FALSE(DotShown(i));
        }
        // Turned to the drag vector, not to the clamped angle.
        if (DotShown(i)) {
            EXPECT_NEAR(player->trajectoryDots[i].Get()->transform().rotation(),
                        std::atan2(1.0f, 2.0f) * Mathf::Rad2Deg, 1e-3f);
        }
    }
}

TEST_F(ShooterDotsTest, LeftSideMirrorsToo) {
    player->SetTrajectoryPoints(Vector3(kShooterAt), {-2.0f, 1.0f}, 150.0f);
    const float left = player->leftEnd, c = std::cos(150.0f * Mathf::Deg2Rad);
    // The mirror image of the right side: the eighth dot would be at -2.771 and comes back to
    // -2.698.
    EXPECT_NEAR(DotAt(7).x, 2.0f * left - 0.4f * 8.0f * c, 1e-4f);
    EXPECT_GT(DotAt(7).x, left);
    EXPECT_FALSE(DotShown(11));
}

TEST_F(ShooterDotsTest, ADotAboveTheTopWallHidesItAndEveryLaterDot) {
    // Starting at y 1, the five shown dots lie at 1.4, 1.8, 2.2, 2.6 and 3.0.
    player->SetTrajectoryPoints(Vector3(0.0f, 1.0f, 0.0f), {0.0f, 1.0f}, 90.0f);
    // 1 + 0.4 * 6 = 3.4 is above the wall at 3.2.
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(DotShown(i), i < 5) << i;
}

TEST_F(ShooterDotsTest, BulletWeaponsTintEachDotFromTheirList) {
    PressAim(90.0f);
    // Set after the press, so the new tint can only come from the move that follows.
    GameManager::isStrengthen = true;
    MoveAim(90.0f);
    const auto& list = SpriteManager::Instance()->strengthenColors;
    ASSERT_FALSE(list.empty());
    for (GameObject* dot : ShownDots()) {
        EXPECT_NE(std::find(list.begin(), list.end(), DotColor(dot)), list.end());
    }
}

TEST_F(ShooterDotsTest, NoWeaponKeepsThePressTint) {
    PressAim(90.0f);
    MoveAim(60.0f);
    const Color want = GameUtils::GetPowerColorByRank(12);
    for (GameObject* dot : ShownDots()) EXPECT_EQ(DotColor(dot), want);
}

TEST_F(ShooterDotsTest, ReleaseAndGameOverHideEveryDot) {
    PressAim(90.0f);
    MoveAim(90.0f);
    ASSERT_FALSE(ShownDots().empty());
    Vector2 p = AimPoint(90.0f);
    h.ReleaseAt(p.x, p.y);
    EXPECT_TRUE(ShownDots().empty());
    // A second press must bring the dots back, otherwise the RemoveAllDots check below would pass
    // on dots that were already hidden.
    PressAim(90.0f);
    ASSERT_FALSE(ShownDots().empty());
    player->RemoveAllDots();
    EXPECT_TRUE(ShownDots().empty());
}

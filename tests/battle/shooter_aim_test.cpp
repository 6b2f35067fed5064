/*
 * Drives the pointer and checks what the shooter makes of it. A press and a move become swipe
 * signals of InputManager; the subscribed player either cancels the drag or clamps its angle,
 * turns the turret, shows the aim dots and starts the stream of balls. Balls therefore have to be
 * loaded and the player subscribed before a drag. The busy, ammo and button-click flags and the
 * signals are static, so tests share them and disconnect their own listeners.
 */
#include "battle/shooter_fixture.h"
#include "model/game_data_manager.h"
#include "shell/popup_manager.h"

class ShooterAimTest : public ShooterTest {
  protected:
    void SetUp() override {
        ShooterTest::SetUp();
        LoadVolley(3);
        player->SubscribeToInputManager();
    }
    // Needs a loaded volley, as front() on an empty list is undefined. A fired ball stays in
    // newBalls, so this still finds it after the shot.
    Ball* FirstBall() { return player->newBalls.front().Get(); }
};

// Directions run counter-clockwise from the right, so anything below 0 or above 180 points under
// the shooter.
struct AimCase {
    float degrees;  // pointer angle around the shooter, 90 is up
    bool accepted;
    float shotDegrees;  // when accepted
};

// Three bands: 12 to 168 degrees is used as it is, a flatter drag such as 2.5 or 177.5 is pulled
// to 12 or 168, and one almost level or pointing down is cancelled. The limit of cancelling lies
// between 1.5 and 2.5 degrees on either side.
TEST_F(ShooterAimTest, DragAnglesAreClampedOrCancelled) {
    const AimCase cases[] = {
        {90.0f, true, 90.0f},  {30.0f, true, 30.0f},   {150.0f, true, 150.0f},
        {12.5f, true, 12.5f},  {5.0f, true, 12.0f},    {175.0f, true, 168.0f},
        {2.5f, true, 12.0f},   {177.5f, true, 168.0f}, {1.5f, false, 0.0f},
        {178.5f, false, 0.0f}, {0.0f, false, 0.0f},    {-20.0f, false, 0.0f},
        {270.0f, false, 0.0f}, {200.0f, false, 0.0f},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float r = c.degrees * Mathf::Deg2Rad;
        const Vector3 aim(2.0f * std::cos(r), 2.0f * std::sin(r), 0.0f);
        EXPECT_EQ(player->IsCancelledAim(aim), !c.accepted);
        if (c.accepted) {
            EXPECT_NEAR(player->ShotAngle(aim), c.shotDegrees, 1e-3f);
        }
    }
}

class ShooterAimAngleTest : public ShooterAimTest, public ::testing::WithParamInterface<float> {};

// 60 passes unchanged, while 5 and 175 are fired at 12 and 168. The first ball already has its
// speed and direction when the move returns, without a step in between.
TEST_P(ShooterAimAngleTest, AcceptedDragAimsTurretAndFiresAlongTheClampedAngle) {
    const float degrees = GetParam();
    PressAim(degrees);
    MoveAim(degrees);
    const float shot = std::clamp(degrees, 12.0f, 168.0f);
    const float r = shot * Mathf::Deg2Rad;
    EXPECT_TRUE(Player::isBallSpawning);
    Ball* b = FirstBall();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->Speed, 10.0f);
    EXPECT_NEAR(b->Direction.x, std::cos(r), 1e-4f);
    EXPECT_NEAR(b->Direction.y, std::sin(r), 1e-4f);
    EXPECT_FLOAT_EQ(b->Direction.z, 0.0f);
    // The turret points up at rotation 0, so 90 is subtracted: a shot at 60 degrees turns it to
    // -30.
    EXPECT_NEAR(player->playerHead.Get()->transform().localRotation, shot - 90.0f, 1e-2f);
    // The aim keeps the drag vector itself, unclamped.
    EXPECT_NEAR(std::atan2(player->currentMovement.y, player->currentMovement.x) * Mathf::Rad2Deg,
                degrees, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Angles, ShooterAimAngleTest, ::testing::Values(60.0f, 5.0f, 175.0f));

// The press alone already shows the 14 dots; moving below the shooter has to take them away again.
TEST_F(ShooterAimTest, CancelledDragHidesDotsKeepsAimAndFiresNothing) {
    PressAim(90.0f);
    EXPECT_EQ(ShownDots().size(), 14u);
    MoveAim(-30.0f);
    EXPECT_TRUE(ShownDots().empty());
    EXPECT_FALSE(Player::isBallSpawning);
    EXPECT_EQ(player->currentMovement, Vector3::zero());
    EXPECT_FLOAT_EQ(FirstBall()->Speed, 0.0f);
}

// The angle of a zero vector computes as 0, which clamping alone would turn into a shot at 12
// degrees, so a missing direction is caught separately. Depth does not count: a vector with only a
// z part is cancelled too.
TEST_F(ShooterAimTest, ZeroAimIsCancelledNotShotAtTwelveDegrees) {
    player->Fire(Vector3::zero(), Vector3::zero());
    EXPECT_FALSE(Player::isBallSpawning);
    EXPECT_FLOAT_EQ(FirstBall()->Speed, 0.0f);
    EXPECT_TRUE(player->IsCancelledAim(Vector3::zero()));
    EXPECT_TRUE(player->IsCancelledAim(Vector3(0.0f, 0.0f, 5.0f)));
}

// A press by itself raises no swipe. Each frame with the pointer held raises one, moved or not: 1
// after the first step and 1 + 3 = 4 after three more.
TEST_F(ShooterAimTest, HoldingStillReaimsEveryFrameAndTheFirstStartsTheFire) {
    int swipes = 0;
    auto c = InputManager::OnSwipe.Connect([&](Vector3, Vector3) { ++swipes; });
    PressAim(80.0f);
    EXPECT_EQ(swipes, 0);
    EXPECT_FALSE(Player::isBallSpawning);
    h.Step(1);  // held, not moved
    EXPECT_EQ(swipes, 1);
    EXPECT_TRUE(Player::isBallSpawning);
    h.Step(3);
    EXPECT_EQ(swipes, 4);
    // The signal is static and the listener refers to a local counter, so it must be gone before
    // the test returns.
    c.Disconnect();
}

// A ball takes its direction when it leaves. The first left at 90 degrees and keeps x = 0; the
// second leaves during the 15 steps and follows the newer aim of 45.
TEST_F(ShooterAimTest, LaterDragsSteerLaterBallsOfTheStream) {
    PressAim(90.0f);
    MoveAim(90.0f);
    MoveAim(45.0f);
    h.Step(15);
    Ball* second = player->newBalls[1].Get();
    EXPECT_NEAR(second->Direction.x, std::cos(45.0f * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(player->newBalls[0].Get()->Direction.x, 0.0f, 1e-4f);
}

class ShooterAimingTypeTest : public ShooterAimTest,
                              public ::testing::WithParamInterface<AimingType> {
    // aimingType is static, so without this reset the tests after the type B case would run with
    // B.
    void TearDown() override {
        GameDataManager::aimingType = AimingType::A;
        ShooterAimTest::TearDown();
    }
};

// With type A the release reports the vector from the shooter to the pointer, with type B the one
// from the pointer back to where the press began. The shot goes to 60 degrees in both.
TEST_P(ShooterAimingTypeTest, ReleaseVectorFollowsTheAimingTypeButShotsDoNot) {
    const AimingType type = GetParam();
    GameDataManager::aimingType = type;
    Vector3 released{};
    auto c = InputManager::OnSwipeEnded.Connect([&](Vector3 v) { released = v; });
    const Vector2 press = AimPoint(90.0f, 1.0f), to = AimPoint(60.0f, 2.0f);
    h.PressAt(press.x, press.y);
    h.MoveTo(to.x, to.y);
    // Copied before the release, so the checks below see the direction that the move alone gave.
    const Vector3 dir = FirstBall()->Direction;
    h.ReleaseAt(to.x, to.y);
    const Vector3 world = camera->ScreenToWorld(to);
    const Vector3 start = camera->ScreenToWorld(press);
    const Vector3 want = type == AimingType::A ? world - Vector3(kShooterAt) : start - world;
    EXPECT_NEAR(released.x, want.x, 1e-4f);
    EXPECT_NEAR(released.y, want.y, 1e-4f);
    EXPECT_NEAR(dir.x, std::cos(60.0f * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(dir.y, std::sin(60.0f * Mathf::Deg2Rad), 1e-4f);
    EXPECT_TRUE(ShownDots().empty());
    // The release changes nothing: the stream keeps the last aim.
    EXPECT_TRUE(Player::isBallSpawning);
    c.Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Types, ShooterAimingTypeTest,
                         ::testing::Values(AimingType::A, AimingType::B));

TEST_F(ShooterAimTest, AButtonClickEndsTheSwipeAndSkipsThatFrame) {
    PressAim(90.0f);
    MoveAim(90.0f);
    ASSERT_EQ(ShownDots().size(), 14u);
    int ended = 0, swipes = 0;
    // Starts away from zero, so the zero vector checked below can only have come from the signal.
    Vector3 endVector{1, 1, 1};
    auto e = InputManager::OnSwipeEnded.Connect([&](Vector3 v) {
        ++ended;
        endVector = v;
    });
    auto s = InputManager::OnSwipe.Connect([&](Vector3, Vector3) { ++swipes; });
    GameManager::isAfterButtonClicked = true;
    // This frame consumes the flag: the swipe ends with a zero vector and no new one is raised.
    // The next frame swipes again, as the pointer never went up.
    h.Step(1);  // the pointer is still held
    EXPECT_FALSE(GameManager::isAfterButtonClicked);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endVector, Vector3::zero());
    EXPECT_EQ(swipes, 0);
    EXPECT_TRUE(ShownDots().empty());
    h.Step(1);
    EXPECT_EQ(swipes, 1);
    e.Disconnect();
    s.Disconnect();
}

class ShooterBusyTest : public ShooterAimTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShooterBusyTest, BusyFlagsIgnoreThePointer) {
    // The test parameter is an index into this array, so a flag added here also needs a larger
    // Range below, whose upper end is exclusive.
    bool* flags[] = {&GameManager::isDuringNotEnoughJewel, &GameManager::isDuringFirstCreating,
                     &GameManager::isDuringGameOver, &GameManager::isDuringRetrySelect};
    *flags[GetParam()] = true;
    PressAim(90.0f);
    MoveAim(90.0f);
    EXPECT_TRUE(ShownDots().empty());
    EXPECT_FALSE(Player::isBallSpawning);
    *flags[GetParam()] = false;
    // The press was made while the flag was up, yet a move after it falls is enough to fire.
    MoveAim(90.0f);
    EXPECT_TRUE(Player::isBallSpawning);
}

INSTANTIATE_TEST_SUITE_P(Flags, ShooterBusyTest, ::testing::Range(0, 4));

// The popup is put into the manager by hand, without ShowPopup, so that an open currentPopup alone
// is shown to block the pointer.
TEST_F(ShooterAimTest, AnOpenPopupIgnoresThePointer) {
    GameObject& pmo = h.scene().CreateGameObject("PopupManager");
    PopupManager& pm = pmo.AddComponent<PopupManager>();
    GameObject& popup = h.scene().CreateGameObject("Popup");
    pm.currentPopup = &popup.AddComponent<Popup>();
    PressAim(90.0f);
    MoveAim(90.0f);
    EXPECT_TRUE(ShownDots().empty());
    EXPECT_FALSE(Player::isBallSpawning);
    pm.currentPopup = {};
    MoveAim(90.0f);
    EXPECT_TRUE(Player::isBallSpawning);
}

TEST_F(ShooterAimTest, OutOfAmmoDragDoesNothing) {
    GameManager::isOutOfAmmo = true;
    PressAim(90.0f);
    MoveAim(45.0f);
    EXPECT_FALSE(Player::isBallSpawning);
    EXPECT_EQ(player->currentMovement, Vector3::zero());
}

TEST_F(ShooterAimTest, UnsubscribedShooterIgnoresSwipes) {
    player->UnsubscribeToInputManager();
    EXPECT_FALSE(player->isSubscribed);
    EXPECT_EQ(InputManager::OnSwipe.listenerCount(), 0u);
    PressAim(90.0f);
    MoveAim(90.0f);
    EXPECT_FALSE(Player::isBallSpawning);
    player->SubscribeToInputManager();
    player->SubscribeToInputManager();  // twice still listens once
    EXPECT_EQ(InputManager::OnSwipe.listenerCount(), 1u);
}

// The pointer position is written directly, with no press, so the start point can only come from
// the call itself.
TEST_F(ShooterAimTest, ResetStartPosTakesThePointersWorldPoint) {
    const Vector2 p = AimPoint(45.0f, 1.5f);
    Input::mousePosition = Vector3(p.x, p.y, 0.0f);
    input->ResetStartPos();
    const Vector3 want = camera->ScreenToWorld(p);
    EXPECT_EQ(input->startPosition, want);
    EXPECT_FLOAT_EQ(input->startPosition.z, 0.0f);
}

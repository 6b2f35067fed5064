// The battle controls: pass and recall once per stage, the aiming toggle,
// the quit button's pressed state, and the corner scalers.

#include "battle/battle_ui_scalers.h"
#include "platform/automation/input_driver.h"
#include "platform/ui/camera.h"
#include "weapons_fixture.h"

namespace {
using GDM = GameDataManager;
}  // namespace

// Helpers for the tests below, which tap the real buttons and then read the result from
// GameManager's and Player's static flags and from the Controls() dump. Once EnterHard has run, a
// turn that changes or a stage that ends comes from the balls and the controls, not from blocks
// falling.
class BattleControlsTest : public WeaponsTest {
  protected:
    // One unit; the stage's blocks too strong to fall.
    void EnterHard(int stage = 3) {
        SetBoard({1});
        Enter(stage);
        Harden();
    }
    // Gives up after 3000 frames and returns false, so callers wrap it in ASSERT_TRUE; going on
    // without spent ammunition would make the later button checks meaningless.
    bool UntilOutOfAmmo() {
        return FramesUntil([] { return GameManager::isOutOfAmmo; }, 3000);
    }
    // Gives raw press, move and release, which Tap cannot hold apart. Each time the driver needs n
    // frames it calls back into RunOk with "frames n", so they run like scripted ones. The lambda
    // keeps this fixture's pointer, so a driver must not outlive the test.
    InputDriver Driver() {
        return InputDriver(harness->engine(),
                           [this](int n) { RunOk("frames " + std::to_string(n)); });
    }
};

TEST_F(BattleControlsTest, PassIsOfferedOnceTheAmmunitionIsSpentAndWorksOnce) {
    EnterHard();
    nlohmann::json c = Controls();
    EXPECT_FALSE(c["PassButton"]["isEnable"]);
    EXPECT_EQ(c["PassButton"]["buttonImage"]["color"], "darkGrayColor");
    // A tap on the disabled button must leave isPassTurn alone, not just look refused.
    Tap("PassButton");
    EXPECT_FALSE(GameManager::isPassTurn);
    Fire(60);
    ASSERT_TRUE(UntilOutOfAmmo());
    c = Controls();
    EXPECT_TRUE(c["PassButton"]["isEnable"]);
    EXPECT_TRUE(c["RefreshBallsButton"]["isEnable"]);
    EXPECT_EQ(c["PassButton"]["iconImage"]["color"], "white");
    Tap("PassButton");
    c = Controls();
    EXPECT_TRUE(GameManager::isPassTurn);
    EXPECT_EQ(c["timeScale"], 4.0);
    EXPECT_FALSE(c["PassButton"]["isEnable"]);
    EXPECT_EQ(c["PassButton"]["buttonImage"]["color"], "darkGrayColor");
    // A declined quit question resumes at four times.
    Tap("GameButton");
    // Thirty frames let the quit popup open before its type is read, and later let it close before
    // the time scale is read.
    RunOk("frames 30");
    ASSERT_EQ(PopupManager::Instance()->TopType(), PopupType::QuitBattlePopup);
    RunOk("tap Canvas/PopupRoot/QuitBattlePopup/NoButton\nframes 30");
    EXPECT_EQ(Controls()["timeScale"], 4.0);
    // The next stage starts at the battle speed with both disabled.
    gm().GameOver(true);
    // GameOver may leave a popup up, and it would stand in front of the buttons of the replayed
    // stage.
    PopupManager::Instance()->HideAllPopups();
    gm().Retry();
    ASSERT_TRUE(UntilReady());
    c = Controls();
    // Only "not four" is checked, so the test does not depend on which battle speed is set.
    EXPECT_NE(c["timeScale"], 4.0);
    EXPECT_FALSE(c["PassButton"]["isEnable"]);
    EXPECT_FALSE(c["RefreshBallsButton"]["isEnable"]);
}

TEST_F(BattleControlsTest, ARecallWhileTheLastVolleyIsLaunchedDoesNothing) {
    EnterHard();
    Fire(60);
    ASSERT_TRUE(FramesUntil([] { return Player::isBallSpawning; }, 60));
    auto& recall = Button<RefreshBallsButton>("RefreshBallsButton");
    // Enabled by hand, since the recall is not yet on offer while balls are being launched. This
    // way the refusal has to come from the click itself and not from a disabled button.
    recall.SetButtonEnable(true);
    const int returned = gm().player.Get()->totalStopedBallsCount;
    Tap("RefreshBallsButton");
    // Still enabled: a refused tap must not use up the one recall of the stage.
    EXPECT_TRUE(recall.isEnable);
    RunOk("frames 1");
    EXPECT_EQ(gm().player.Get()->totalStopedBallsCount, returned);
    ASSERT_TRUE(UntilOutOfAmmo());
    Tap("RefreshBallsButton");
    EXPECT_FALSE(recall.isEnable);
    // The hardened blocks still stand and no ammunition is left, so bringing all balls home loses
    // the stage within a few frames.
    ASSERT_TRUE(FramesUntil([this] { return gm().failed; }, 10));
    const nlohmann::json balls = Controls()["balls"];
    EXPECT_EQ(balls["returned"], balls["made"]);
    EXPECT_EQ(balls["pooledActive"], 0);
}

TEST_F(BattleControlsTest, TheAimingTypeSwitchesOnlyWhenTheBattleIsIdle) {
    Enter(1000010);
    ASSERT_EQ(GDM::aimingType, AimingType::A);
    // The air strike makes the battle busy, which is what should hold the toggle back here.
    Tap("BombButton");
    EXPECT_FALSE(Controls()["AimingTypeButton"]["usable"]);
    Tap("AimingTypeButton");
    EXPECT_EQ(GDM::aimingType, AimingType::A);
    EXPECT_EQ(Controls()["AimingTypeButton"]["bgImage"]["color"], "darkGrayColor");
    ASSERT_TRUE(UntilQuiet());
    nlohmann::json aim = Controls()["AimingTypeButton"];
    EXPECT_TRUE(aim["usable"]);
    // Compared with the button's own dumped colour and not a fixed name, so a change of palette
    // does not break the test.
    EXPECT_EQ(aim["bgImage"]["color"], aim["colorA"]);
    Tap("AimingTypeButton");
    EXPECT_EQ(GDM::aimingType, AimingType::B);
    aim = Controls()["AimingTypeButton"];
    EXPECT_FALSE(aim["buttonA"]);
    EXPECT_TRUE(aim["buttonB"]);
    EXPECT_EQ(aim["bgImage"]["color"], aim["colorB"]);
    Tap("AimingTypeButton");
    EXPECT_EQ(GDM::aimingType, AimingType::A);
}

TEST_F(BattleControlsTest, HoldingTheQuitButtonNeverAimsAndSlidingOffReleasesIt) {
    EnterHard();
    InputDriver input = Driver();
    // The point is optional because a path may have no place on screen; it is asserted before use.
    const auto at = input.ScreenPointOf(BattleButtonByClass("GameButton")->Path());
    ASSERT_TRUE(at.has_value());
    input.PressAt(at->x, at->y);
    EXPECT_TRUE(GameButton::isPointerDown);
    // Held above the field: that would be an upward aim, but it is ignored.
    RunOk("frames 10");
    EXPECT_FALSE(Player::isBallSpawning);
    // Screen y grows upward, so this slides 200 to the left and 300 down, off the button. The
    // pressed state must end here already, before the release, and the release must not count as a
    // click that opens the quit popup.
    input.MoveTo(at->x - 200.0f, at->y - 300.0f);
    EXPECT_FALSE(GameButton::isPointerDown);
    input.ReleaseAt(at->x - 200.0f, at->y - 300.0f);
    EXPECT_FALSE(PopupManager::Instance()->HasPopup());
    // A later drag aims again.
    Fire(60);
    EXPECT_TRUE(FramesUntil([] { return Player::isBallSpawning; }, 30));
}

TEST_F(BattleControlsTest, ThePressOnALowerButtonAimsDownAndIsCancelled) {
    EnterHard();
    Tap("StrengthenButton");
    EXPECT_TRUE(GameManager::isStrengthen);
    RunOk("frames 20");
    // The press did buy the bullet, yet it launched no ball and nTurn is still 0, so the same
    // touch was not also taken as a shot.
    EXPECT_FALSE(Player::isBallSpawning);
    EXPECT_EQ(gm().nTurn, 0);
    // Ties the behaviour above to the layout: a press on any of these points lies below the floor
    // line and so aims down. Moving one of them above the line would let its press aim into the
    // field.
    for (const char* cls : {"BombButton", "EmpButton", "StrengthenButton", "SprayedBulletButton",
                            "PenetrationBulletButton", "LockButton", "PassButton",
                            "RefreshBallsButton", "AimingTypeButton"}) {
        const auto p = Driver().ScreenPointOf(BattleButtonByClass(cls)->Path());
        ASSERT_TRUE(p.has_value()) << cls;
        // The floor line is a world object, so it is projected to the screen before its y is
        // compared with a button's.
        const Vector2 floor =
            Camera::main()->WorldToScreen(gm().bottomLine.Get()->transform().position());
        EXPECT_LT(p->y, floor.y) << cls << " sits below the floor line";
    }
    // The quit button is the exception: it lies above the field, where a press would aim upward,
    // so position alone cannot protect it and GameButton::isPointerDown has to.
    const auto quit = Driver().ScreenPointOf(BattleButtonByClass("GameButton")->Path());
    const Vector2 top = Camera::main()->WorldToScreen(gm().topLine.Get()->transform().position());
    EXPECT_GT(quit->y, top.y) << "the quit button sits above the field";
}

TEST_F(BattleControlsTest, QuitIsRefusedWhileTheBattleIsBusy) {
    Enter(1000010);
    Tap("BombButton");
    // Waits for the banner to go while the strike still runs, so that the refusal below is due to
    // isDuringAirStrike and not to an effect on screen.
    ASSERT_TRUE(FramesUntil([] { return EffectManager::Instance()->GetEffectCount() == 0; }));
    ASSERT_TRUE(GameManager::isDuringAirStrike);
    Tap("GameButton");
    RunOk("frames 30");
    EXPECT_FALSE(PopupManager::Instance()->HasPopup());
    ASSERT_TRUE(UntilQuiet());
    Tap("GameButton");
    RunOk("frames 30");
    EXPECT_EQ(PopupManager::Instance()->TopType(), PopupType::QuitBattlePopup);
}

TEST_F(BattleControlsTest, CornerGroupsScaleToTheScreenShape) {
    // In both rows the battle groups are 0.7 and 0.85 of the lobby scale: 0.8205 * 0.7 = 0.5744
    // and 0.8205 * 0.85 = 0.6974. The lobby value itself equals (600/1300) / (9/16) = 0.8205 on
    // the tall screen and stays at 1 on the wider 3:4 one.
    struct Case {
        int w, h;
        float leftBattle, rightBattle, lobby;
    } cases[] = {
        {600, 1300, 0.5744f, 0.6974f, 0.8205f},  // 9:19.5
        {768, 1024, 0.7f, 0.85f, 1.0f},          // 3:4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Builds the app anew at this size, so each shape starts from the lobby with no scale left
        // over from the row before.
        Build(c.w, c.h);
        RunOk("frames 10\ntap Canvas/MainPanel/StartButton\nwait 1");
        UIControlManager& ui = *UIControlManager::Instance();
        // The lobby's lower groups start with the lobby.
        EXPECT_NEAR(ui.bottomLeftUI.Get()->transform().localScale.x, c.lobby, 1e-3f);
        EXPECT_NEAR(ui.bottomRightUI.Get()->transform().localScale.y, c.lobby, 1e-3f);
        SetBoard({1});
        RunOk("battle 3");
        // The four checks read x, y, x and z between them, so a scaler that sets only some axes is
        // likely to show.
        EXPECT_NEAR(ui.bottomLeftBattleUI.Get()->transform().localScale.x, c.leftBattle, 1e-3f);
        EXPECT_NEAR(ui.bottomRightBattleUI.Get()->transform().localScale.z, c.rightBattle, 1e-3f);
    }
}

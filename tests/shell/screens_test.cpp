// The screen controller on the headless engine: the title, the shutter's
// timing, refused changes, the back key and the lobby's battle button.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "platform/testing/input_driver.h"
#include "platform/ui/ui.h"
#include "shell/bgm_manager.h"
#include "shell/main_panel.h"
#include "shell/popup_list.h"
#include "shell/popup_manager.h"
#include "shell/screens_scene.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

namespace {

// Builds the whole shell on a headless engine, with the battle's hooks replaced by recorders, so a
// test can drive taps, keys and time and then read panels, shutter and popups.
class ScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            ConstructionScope scope(h.scene());
            h.scene().CreateGameObject("TutorialManager").AddComponent<TutorialManager>();
        }
        shell = BuildShellCanvas(h.scene());
        // A stand-in lobby board panel, built first as the lobby's builder does.
        {
            ConstructionScope scope(h.scene());
            // This panel must become the canvas's first child, since the drawing order test
            // expects it at the bottom, below the panels that BuildScreens adds.
            GameObject& lobby =
                h.scene().CreateGameObject("GameBoardPanel", &shell.canvas->gameObject(), false);
            lobby.AddComponent<RectTransform>();
        }
        BuildScreens(h.scene(), shell);
        popups = &BuildPopupManager(h.scene(), shell.canvas->gameObject());
        ui = shell.ui;
        // The two battle hooks only write to the call list, so a test can tell both whether and
        // when each one ran.
        UIControlManager::onInitForBattle = [this] { calls.push_back("init"); };
        UIControlManager::onFirstStartGame = [this] { calls.push_back("first"); };
        // Does the work of an accepted start: it starts the title leave and shows the lobby's
        // panels at once, behind the shutter that is still closing off the view.
        MainPanel::onStartGame = [this] {
            ui->SetGameBoardUI();
            ui->TurnOffMainPanel();
            ui->TurnOnGameBoardPanelImmediately();
            ui->TurnOnGameUIPanelImmediately();
        };
        h.Step(1);
        // The open distance is read after the first frame and kept, so the expected positions
        // follow the canvas width instead of a fixed number.
        d = ui->ShutterDest();
    }

    // Parts 0 and 1 are the front pair and 2 and 3 the back pair. In each pair the even part opens
    // to -d and the odd one to +d, and 0 is closed.
    float X(int k) const { return ui->area[k].Live()->transform().localPosition.x; }
    bool ImageOn(int k) const {
        return ui->area[k].Live()->GetComponentInChildren<Image>(true)->enabled();
    }
    // The parameter h hides the fixture's harness of the same name inside this one line.
    bool Active(const Handle<GameObject>& h) const { return h.Live()->activeSelf(); }
    void ExpectShutter(float x0, float x1, float x2, float x3, const char* when) {
        EXPECT_NEAR(X(0), x0, 0.5f) << when;
        EXPECT_NEAR(X(1), x1, 0.5f) << when;
        EXPECT_NEAR(X(2), x2, 0.5f) << when;
        EXPECT_NEAR(X(3), x3, 0.5f) << when;
    }
    // Title shown, accepted, left: the lobby with the shutter open.
    void EnterLobby() {
        // The 0.15 s wait passes the 0.1 s in which the title ignores taps, and the 0.5 s covers
        // the leave, which is over by 0.44 s. A failed ASSERT here ends only this helper, not the
        // test that called it.
        ui->TurnOnMainPanelImmediately();
        h.Advance(0.15);
        ASSERT_TRUE(h.Tap("Canvas/MainPanel/StartButton"));
        h.Advance(0.5);
        ASSERT_FALSE(UIControlManager::isMainPanelEffecting);
    }

    UiHarness h;
    ShellCanvas shell;
    UIControlManager* ui = nullptr;
    PopupManager* popups = nullptr;
    std::vector<std::string> calls;
    float d = 0.0f;
};

TEST_F(ScreensTest, CanvasOrderBottomToTopAndPanelsStartInactive) {
    GameObject& canvas = shell.canvas->gameObject();
    const std::vector<std::string> order{"GameBoardPanel", "BattleBoardPanel", "GameUIPanel",
                                         "Shutter", "MainPanel"};
    // Later children are drawn on top, so the shutter hides the boards and the HUD while the title
    // panel still shows above it.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(canvas.GetChild(i)->name(), order[i]);
    EXPECT_FALSE(Active(ui->mainPanel));
    EXPECT_FALSE(Active(ui->gameBoardPanel));
    EXPECT_FALSE(Active(ui->battleBoardPanel));
    EXPECT_FALSE(Active(ui->gameUIPanel));
    EXPECT_EQ(ui->currentPanelType, PanelType::GAME);
    // The closed shutter is the title: its images catch touches.
    ExpectShutter(0, 0, 0, 0, "at start");
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(ImageOn(k));
    EXPECT_NEAR(d, Canvas::Width() * 0.5f, 0.5f);
}

TEST_F(ScreensTest, StartIsAcceptedOnlyFromATenthOfASecondAfterTheTitleShows) {
    ui->TurnOnMainPanelImmediately();
    MainPanel* menu = ui->mainPanel.Live()->GetComponent<MainPanel>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->initComplete);
    h.Step(3);  // 0.05 s
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/StartButton"));
    EXPECT_FALSE(UIControlManager::isMainPanelEffecting) << "an early tap is ignored";
    EXPECT_TRUE(Active(ui->startButtonObj));
    // Together with the three frames above, at least 0.15 s have now passed since the title
    // showed, so the same tap is accepted.
    h.Advance(0.1);
    EXPECT_TRUE(menu->initComplete);
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/StartButton"));
    EXPECT_TRUE(UIControlManager::isMainPanelEffecting);
    // An accepted start hides the button at once, so it cannot be tapped again during the leave.
    EXPECT_FALSE(Active(ui->startButtonObj));
}

TEST_F(ScreensTest, TitleLeaveOpensTheFrontPairThenTheBackPair) {
    ui->TurnOnMainPanelImmediately();
    h.Advance(0.15);
    ui->TurnOffMainPanel();
    EXPECT_TRUE(UIControlManager::isMainPanelEffecting);
    h.Advance(0.1);
    EXPECT_LT(X(0), 0.0f);
    EXPECT_GT(X(1), 0.0f);
    // At 0.1 s only the front pair may have moved. If all four parts opened together, this part
    // would already be away from 0.
    EXPECT_NEAR(X(2), 0.0f, 0.01f);
    h.Advance(0.12);
    // The back pair's current positions are passed as their own expected values, so at 0.22 s only
    // the front pair is really checked.
    ExpectShutter(-d, d, X(2), X(3), "front pair open");
    EXPECT_TRUE(UIControlManager::isMainPanelEffecting);
    h.Advance(0.22);
    ExpectShutter(-d, d, -d, d, "open");
    EXPECT_FALSE(UIControlManager::isMainPanelEffecting);
    // An open shutter must also switch its images off, because enabled images catch touches even
    // though the parts have slid aside.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(ImageOn(k));
    EXPECT_FALSE(ui->titleImage.Live()->GetComponent<Image>()->enabled())
        << "no title art over the lobby";
    // The title panel itself stays active.
    EXPECT_TRUE(Active(ui->mainPanel));
}

TEST_F(ScreensTest, ChangeOfPanelTakesOneSecondAndStartsTheBattleAtItsEnd) {
    EnterLobby();
    ASSERT_TRUE(ui->ChangePanel(PanelType::BATTLE));
    // The panel type changes as soon as the change is accepted, half a second before the panels
    // themselves switch. Code that reads it during a transition sees the destination.
    EXPECT_EQ(ui->currentPanelType, PanelType::BATTLE);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(ImageOn(k));
    // Frames of 1/60 s; each look falls inside a phase.
    h.Step(6);  // 0.1 s: the back pair closes
    EXPECT_NEAR(X(0), -d, 0.5f);
    EXPECT_NEAR(X(1), d, 0.5f);
    EXPECT_LT(X(2), 0.0f);
    EXPECT_GT(X(2), -d);
    // The old panel has to stay active until the shutter is fully closed, or the player would see
    // it vanish.
    EXPECT_TRUE(Active(ui->gameBoardPanel));
    h.Step(12);  // 0.3 s: the front pair closes
    EXPECT_NEAR(X(2), 0.0f, 0.5f);
    EXPECT_NEAR(X(3), 0.0f, 0.5f);
    EXPECT_LT(X(0), 0.0f);
    EXPECT_GT(X(0), -d);
    EXPECT_TRUE(calls.empty());
    h.Step(12);  // 0.5 s: closed, the panels switched behind it
    ExpectShutter(0, 0, 0, 0, "closed");
    EXPECT_FALSE(Active(ui->gameBoardPanel));
    EXPECT_TRUE(Active(ui->battleBoardPanel));
    // The battle is set up while nothing of it can be seen. The second hook has to wait until the
    // shutter is open again.
    EXPECT_EQ(calls, (std::vector<std::string>{"init"}));
    h.Step(5);  // 0.58 s: still closed
    ExpectShutter(0, 0, 0, 0, "still closed");
    h.Step(7);  // 0.7 s: the front pair opens
    EXPECT_LT(X(0), 0.0f);
    EXPECT_GT(X(0), -d);
    EXPECT_NEAR(X(2), 0.0f, 0.5f);
    h.Step(12);  // 0.9 s: the back pair opens
    EXPECT_NEAR(X(0), -d, 0.5f);
    EXPECT_LT(X(2), 0.0f);
    EXPECT_GT(X(2), -d);
    EXPECT_TRUE(ui->IsChanging());
    EXPECT_EQ(calls, (std::vector<std::string>{"init"}));
    // The steps add up to 6 + 12 + 12 + 5 + 7 + 12 + 9 = 63 frames, or 1.05 s, just past the one
    // second a change takes.
    h.Step(9);  // 1.05 s
    ExpectShutter(-d, d, -d, d, "open");
    EXPECT_FALSE(ui->IsChanging());
    // The first-start hook was still missing at 0.9 s and is here at 1.05 s, so it belongs to the
    // end of the change and not to the opening of the front pair.
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "first"}));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(ImageOn(k));
    // The battle's HUD groups.
    EXPECT_TRUE(Active(ui->topUI));
    EXPECT_TRUE(Active(ui->topRightBattleUI));
    EXPECT_FALSE(Active(ui->topLeftUI));
    EXPECT_FALSE(Active(ui->bottomUI));
}

TEST_F(ScreensTest, ASecondChangeOrTitleLeaveIsRefusedWhileOneRuns) {
    EnterLobby();
    ASSERT_TRUE(ui->ChangePanel(PanelType::BATTLE));
    // At 0.3 s the shutter is still closing, so both requests below arrive in the middle of a
    // running change.
    h.Advance(0.3);
    h.ClearLog();
    EXPECT_FALSE(ui->ChangePanel(PanelType::GAME));
    EXPECT_TRUE(h.LogContains("ChangePanel GAME refused"));
    ui->TurnOffMainPanel();
    EXPECT_TRUE(h.LogContains("title leave is refused"));
    // A refused title leave must not raise its flag. No leave would be running to lower it again,
    // and later changes depend on it.
    EXPECT_FALSE(UIControlManager::isMainPanelEffecting);
    // By 1.3 s the first change has ended. The target and the call list show that the refused
    // requests neither redirected it nor ran the hooks a second time.
    h.Advance(1.0);
    EXPECT_EQ(ui->currentPanelType, PanelType::BATTLE);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "first"}));
    // And a change during the title leave.
    EXPECT_TRUE(ui->ChangePanel(PanelType::GAME));
}

TEST_F(ScreensTest, TheBattleStartMaySendThePlayerStraightBack) {
    EnterLobby();
    UIControlManager::onFirstStartGame = [this] {
        calls.push_back("first");
        // The request comes from inside the hook that ends a change, so it succeeds only if the
        // controller already counts that change as finished before it calls the hook.
        calls.push_back(ui->ChangePanel(PanelType::GAME) ? "back" : "refused");
    };
    ASSERT_TRUE(ui->ChangePanel(PanelType::BATTLE));
    h.Advance(1.05);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "first", "back"}));
    h.Advance(1.05);
    EXPECT_EQ(ui->currentPanelType, PanelType::GAME);
    EXPECT_TRUE(Active(ui->gameBoardPanel));
    EXPECT_FALSE(Active(ui->battleBoardPanel));
    ExpectShutter(-d, d, -d, d, "open again");
}

TEST_F(ScreensTest, BackKeyIsIgnoredDuringTheTitleLeaveAndAChange) {
    ui->TurnOnMainPanelImmediately();
    h.Advance(0.15);
    ui->TurnOffMainPanel();
    // The key comes in the same frame as the start of the leave, so the leave has to block it at
    // once and not from the next frame.
    h.KeyBack();
    EXPECT_FALSE(popups->HasPopup());
    h.Advance(0.5);
    ASSERT_TRUE(ui->ChangePanel(PanelType::BATTLE));
    h.Advance(0.3);
    h.KeyBack();
    EXPECT_FALSE(popups->HasPopup()) << "no quit question over the shutter";
    h.Advance(1.0);
    // A tutorial step is set by hand to show that opening the battle's quit question also clears
    // it.
    TutorialManager::Instance()->currentTutorialType = TutorialType::Shoot_6;
    h.KeyBack();
    ASSERT_TRUE(popups->HasPopup());
    EXPECT_EQ(popups->TopType(), PopupType::QuitBattlePopup);
    EXPECT_EQ(TutorialManager::Instance()->currentTutorialType, TutorialType::None);
}

TEST_F(ScreensTest, BackKeyInABusyBattleIsIgnoredEvenWithAPopupOpen) {
    EnterLobby();
    ui->ChangePanel(PanelType::BATTLE);
    h.Advance(1.05);
    popups->ShowPopup(PopupType::CommonPopup);
    // The flag blocks the key before any popup is looked at, so even an open popup stays. Once the
    // flag is lowered, the same key closes it.
    GameManager::isDuringFirstCreating = true;
    h.ClearLog();
    h.KeyBack();
    EXPECT_EQ(popups->TopType(), PopupType::CommonPopup);
    EXPECT_TRUE(h.LogContains("isDuringFirstCreating"));
    GameManager::isDuringFirstCreating = false;
    h.KeyBack();
    EXPECT_FALSE(popups->HasPopup());
}

TEST_F(ScreensTest, AChangeClearsTheTutorialAndTheMarksShowOnlyInTheLobby) {
    EnterLobby();
    GameDataManager::itemLevels[0] = 2;
    GameDataManager::trainingLevels.fill(2);
    // One training level of 1 among levels of 2 is enough to show the mark. Raising it to 2 turns
    // the mark off at the next refresh, not by itself.
    GameDataManager::trainingLevels[1] = 1;
    ui->RefreshExclamations();
    EXPECT_TRUE(Active(ui->trainingExclamation));
    GameDataManager::trainingLevels[1] = 2;
    ui->RefreshExclamations();
    EXPECT_FALSE(Active(ui->trainingExclamation));
    TutorialManager::Instance()->currentTutorialType = TutorialType::Battle_3;
    ui->ChangePanel(PanelType::BATTLE);
    EXPECT_EQ(TutorialManager::Instance()->currentTutorialType, TutorialType::None);
    h.Advance(1.05);
    // In the lobby this same data turned the mark on. The refresh must leave it alone now that the
    // current panel is the battle.
    GameDataManager::trainingLevels[1] = 1;
    ui->RefreshExclamations();
    EXPECT_FALSE(Active(ui->trainingExclamation)) << "not refreshed on the battle panel";
}

TEST_F(ScreensTest, BackKeyInTheLobbyOpensTheQuitQuestionAndClosesPopups) {
    EnterLobby();
    h.KeyBack();
    ASSERT_TRUE(popups->HasPopup());
    EXPECT_EQ(popups->TopType(), PopupType::QuitPopup);
    // A second popup goes on top of the quit question, so one press of the key must remove just
    // the top one.
    popups->ShowPopup(PopupType::CommonPopup);
    h.KeyBack();
    EXPECT_EQ(popups->TopType(), PopupType::QuitPopup) << "the one below becomes current";
    // The update popup comes with its own part; another template stands in.
    PopupList& list = *popups->popupList.Live();
    // The template table is indexed by popup type, so copying the common popup's entry is enough
    // to let the update popup be shown here.
    list.popupPrefabs[static_cast<size_t>(PopupType::UpdatePopup)] =
        list.popupPrefabs[static_cast<size_t>(PopupType::CommonPopup)];
    popups->ShowPopup(PopupType::UpdatePopup);
    h.KeyBack();
    EXPECT_EQ(popups->TopType(), PopupType::UpdatePopup) << "the update popup stays";
}

// The lobby's two buttons open their lists; a start comes from a list.
TEST_F(ScreensTest, BattleAndBossButtonsOpenTheirLists) {
    EnterLobby();
    GameDataManager::stage = 7;
    GameDataManager::currentStage = 2;
    ASSERT_TRUE(Active(ui->battleButton));
    ASSERT_TRUE(h.Tap("Canvas/GameUIPanel/TopLeftUI/BattleButton"));
    EXPECT_EQ(popups->TopType(), PopupType::StageSelectPopup);
    EXPECT_FALSE(ui->IsChanging());
    // Opening the list must not pick a stage or start a change. The current stage stays 2 although
    // the player has reached stage 7.
    EXPECT_EQ(GameDataManager::currentStage, 2);
    // The first list is closed so that the top popup read after the next tap can only come from
    // the boss button.
    popups->HideCurrentPopup();
    ASSERT_TRUE(h.Tap("Canvas/GameUIPanel/TopLeftUI/BossButton"));
    EXPECT_EQ(popups->TopType(), PopupType::BossSelectPopup);
    EXPECT_FALSE(ui->IsChanging());
    EXPECT_EQ(ui->currentPanelType, PanelType::GAME);
}

TEST_F(ScreensTest, CountersAndMarksRefresh) {
    GameDataManager::coin = 1234567;
    GameDataManager::jewel = 1500;
    GameDataManager::capacity = 7;
    ui->RefreshUpperUIText();
    EXPECT_EQ(ui->coinText.Live()->text, "1,234,567");
    EXPECT_EQ(ui->jewelText.Live()->text, "1,500");
    // Only the left part is compared, because the capacity's upper limit comes from elsewhere and
    // is not fixed by this test.
    EXPECT_NE(ui->supplyText.Live()->text.find("7 / "), std::string::npos);
    // Shows a given amount in place of the stored one: the text reads 1,000 while the coin count
    // itself is still 1,234,567.
    ui->RefreshCoinTextAs(1000);
    EXPECT_EQ(ui->coinText.Live()->text, "1,000");

    // A new player: one pack group, more than none before.
    ui->markPackageExclamation = true;
    ui->RefreshShopExclamations();
    EXPECT_TRUE(Active(ui->shopExclamation));
    // The refresh uses the flag up, so the second half has to set it again. With no more pack
    // groups than at the last refresh, the mark then goes off.
    EXPECT_FALSE(ui->markPackageExclamation);
    ui->markPackageExclamation = true;  // the shop was opened
    ui->RefreshShopExclamations();
    EXPECT_FALSE(Active(ui->shopExclamation));
}

TEST_F(ScreensTest, SupplyPulseEndsAtNormalScaleAndBlack) {
    ui->TurnOnGameUIPanelImmediately();
    ui->TweenSupplyText();
    Text* supply = ui->supplyText.Live();
    h.Advance(0.1);
    EXPECT_GT(supply->transform().localScale.x, 1.2f);
    // The pulse was above 1.2 at 0.1 s. By 1.1 s it must be back at exactly normal, or repeated
    // pulses would leave the text swollen or tinted.
    h.Advance(1.0);
    EXPECT_NEAR(supply->transform().localScale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(supply->color.r, 0.0f, 1e-4f);
}

TEST_F(ScreensTest, DumpShellHasExactlyItsFieldsAndFollowsAChange) {
    const nlohmann::json before = DumpShell();
    std::vector<std::string> keys;
    // A JSON object of this library keeps its keys sorted, so the expected list is alphabetical,
    // and comparing it whole catches an added field as well as a lost one.
    for (auto it = before.begin(); it != before.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"buttons", "counters", "currentPanelType",
                                              "currentPopup", "dimmer", "groups", "marks", "music",
                                              "panels", "popups", "shutter", "shutterImages",
                                              "startAccepted", "transition"}));
    EXPECT_EQ(before["transition"], "none");
    EXPECT_EQ(before["startAccepted"], false);
    EXPECT_EQ(before["music"], nullptr);
    EnterLobby();
    const nlohmann::json lobby = DumpShell();
    EXPECT_EQ(lobby["panels"],
              (nlohmann::json{
                  {"main", true}, {"gameBoard", true}, {"battleBoard", false}, {"gameUI", true}}));
    // The groups are an array, so their order counts too. The panels and buttons are objects,
    // where only names and values matter.
    EXPECT_EQ(lobby["groups"], (nlohmann::json{"bottomUI", "topUI", "topLeftUI", "topRightGameUI",
                                               "bottomLeftUI", "bottomRightUI"}));
    EXPECT_EQ(lobby["buttons"],
              (nlohmann::json{
                  {"start", false}, {"battle", true}, {"boss", true}, {"closePopup", false}}));
    EXPECT_EQ(lobby["startAccepted"], true);
    EXPECT_EQ(lobby["shutterImages"], (nlohmann::json{false, false, false, false}));
    h.KeyBack();
    const nlohmann::json asked = DumpShell();
    EXPECT_EQ(asked["currentPopup"], "QuitPopup");
    EXPECT_EQ(asked["popups"], (nlohmann::json{"QuitPopup"}));
    EXPECT_EQ(asked["dimmer"], true);
    // The quit question opened by the back key is closed first, so that the battle change starts
    // from a plain lobby.
    popups->HideAllPopups();
    ui->ChangePanel(PanelType::BATTLE);
    // Thirty frames are 0.5 s, when the shutter stands closed. The dump must then give exact zeros
    // and already list the battle's groups.
    h.Step(30);
    const nlohmann::json closed = DumpShell();
    EXPECT_EQ(closed["transition"], "change");
    EXPECT_EQ(closed["currentPanelType"], "BATTLE");
    EXPECT_EQ(closed["shutter"], (nlohmann::json{0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(closed["groups"], (nlohmann::json{"topUI", "topRightBattleUI", "bottomRightBattleUI",
                                                "bottomLeftBattleUI"}));
}

TEST_F(ScreensTest, TheBattleCanvasAndWorldShowWithTheBattleBoard) {
    {
        ConstructionScope scope(h.scene());
        Canvas& battleCanvas = Canvas::Create(h.scene(), "BattleCanvas");
        battleCanvas.sortingOrder = 5;
        h.scene().CreateGameObject("BattleField");
    }
    // Moves the battle canvas under the battle board panel, so it shows and hides with that panel.
    // The world objects get a root of their own that has to be switched along with it.
    AttachBattleToShell(h.scene(), shell);
    GameObject* battleCanvas = h.Find("Canvas/BattleBoardPanel/BattleCanvas");
    ASSERT_NE(battleCanvas, nullptr) << "drawn under the HUD, the shutter and the popups";
    GameObject* world = ui->battleWorldRoot.Live();
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(world->activeSelf());
    EnterLobby();
    ui->ChangePanel(PanelType::BATTLE);
    h.Step(30);
    EXPECT_TRUE(world->activeSelf());
    EXPECT_TRUE(battleCanvas->activeInHierarchy());
    // With the 30 frames before, this makes 70, past the 63 that a change takes here, so the next
    // change is not refused.
    h.Step(40);
    ui->ChangePanel(PanelType::GAME);
    h.Step(30);
    EXPECT_FALSE(world->activeSelf());
    EXPECT_FALSE(battleCanvas->activeInHierarchy());
}

TEST_F(ScreensTest, TheMusicIsChosenWhenTheChangeStarts) {
    BuildBgmManager(h.scene());
    GameDataManager::isBgmOn = true;
    EnterLobby();
    // The stage must be set before the change, since the track is picked from it inside
    // ChangePanel. The dump is read with no frame in between.
    GameDataManager::currentStage = GameDefine::bossLevelStart + 3;
    ASSERT_TRUE(ui->ChangePanel(PanelType::BATTLE));
    EXPECT_EQ(DumpShell()["music"], (nlohmann::json{{"clip", "bgm_boss"}, {"volume", 0.3f}}))
        << "the boss music from the start of the transition";
    h.Advance(1.05);
    ASSERT_TRUE(ui->ChangePanel(PanelType::GAME));
    EXPECT_EQ(DumpShell()["music"]["clip"], "bgm_lobby");
    // The volume is a float widened to double, which is not equal to the double 0.35, so this
    // needs a tolerance. The comparison above gets by without one because it uses the float 0.3f
    // on both sides.
    EXPECT_NEAR(DumpShell()["music"]["volume"].get<double>(), 0.35, 1e-6);
    h.Advance(1.05);
    GameDataManager::currentStage = 12;
    ASSERT_TRUE(ui->ChangePanel(PanelType::BATTLE));
    EXPECT_EQ(DumpShell()["music"]["clip"], "bgm_battle");
    h.Advance(1.05);
    // Switching the setting alone is not what stops the music here: it is read when the next
    // change picks its track.
    GameDataManager::isBgmOn = false;
    ASSERT_TRUE(ui->ChangePanel(PanelType::GAME));
    EXPECT_EQ(DumpShell()["music"], nullptr) << "music off stops the track";
}

}  // namespace

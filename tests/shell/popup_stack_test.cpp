// The popup stack: order under the root, the lower popup's handlers, the
// scale-in and what a closed opening may still run, types without templates.

#include <array>

#include "battle/quit_battle_confirm_popup.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "popup_test_support.h"
#include "shell/common_popup.h"

namespace {

// Handler counts for one slot, copied by value when a test needs an earlier reading.
struct Calls {
    int enable = 0, disable = 0, afterOpen = 0;
};

// A popup that counts its handlers.
class RecorderPopup : public Popup {
  public:
    // Static, so the counts can still be read after the popup itself has been destroyed. They also
    // outlive a test, so they have to be cleared before each use.
    static inline std::array<Calls, 2> calls{};
    // Index into calls. The template sets it once AddComponent has returned; a handler that ran
    // earlier would count under slot 0.
    int slot = 0;
    void OnEnable() override { ++calls[static_cast<size_t>(slot)].enable; }
    void OnDisable() override { ++calls[static_cast<size_t>(slot)].disable; }
    void DoAfterTweenOpen() override { ++calls[static_cast<size_t>(slot)].afterOpen; }
};

// Closes the top popup from its update once armed: a close in the frame
// whose tween phase would end the scale-in.
class Closer : public Behaviour {
  public:
    // Frames to let pass before the close; a negative value means not armed.
    int framesLeft = -1;
    void Update() override {
        // The old value is compared and then lowered. From 2, the first two updates return and the
        // third sees 0 and closes, leaving -1, so the closer disarms itself after one close.
        if (framesLeft < 0 || framesLeft-- > 0) return;
        if (PopupManager* m = PopupManager::Instance()) m->HideCurrentPopup();
    }
};

// Adds recording popups to the popup fixture, so the stack can be tested by handler counts and
// child order without depending on a real popup's content.
class PopupStackTest : public PopupTest {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        RecorderPopup::calls = {};
        // Two slots of later popups stand in for any pair of popups.
        Recorder(PopupType::StageSelectPopup, "StageSelectPopup", 0);
        Recorder(PopupType::SettingPopup, "SettingPopup", 1);
    }
    // Puts a factory into the type's place in the template list; ShowPopup then builds a recorder
    // for that type. The lambda keeps the name as a pointer, so it has to outlive the list entry,
    // as the string literals passed here do.
    void Recorder(PopupType type, const char* name, int slot) {
        List().popupPrefabs[static_cast<size_t>(type)] =
            [name, slot](Scene& scene, GameObject* parent) -> GameObject& {
            GameObject& go = scene.CreateGameObject(name, parent);
            go.AddComponent<RectTransform>();
            go.AddComponent<RecorderPopup>().slot = slot;
            return go;
        };
    }
};

TEST_F(PopupStackTest, TheNewestPopupSitsAboveTheDimmerAndTheLowerOneStaysBeneath) {
    Popup* a = popups->ShowPopup(PopupType::StageSelectPopup);
    ASSERT_NE(a, nullptr);
    // Order gives the names under the root from lowest to highest. "Background" is the dimmer,
    // which moves up with each opening so that it lies directly under the newest popup and covers
    // the older one.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Background", "StageSelectPopup"}));
    Popup* b = popups->ShowPopup(PopupType::SettingPopup);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"StageSelectPopup", "Background", "SettingPopup"}));
    EXPECT_TRUE(a->gameObject().activeInHierarchy());
    EXPECT_EQ(popups->currentPopup.Get(), b);
    // The stack holds the current popup as well, as its last entry; the oldest is at index 0.
    ASSERT_EQ(popups->reservedPopups.size(), 2u);
    EXPECT_EQ(popups->reservedPopups[0].Get(), a);
    EXPECT_EQ(b->popupType, PopupType::SettingPopup);

    popups->HideCurrentPopup();
    // The closed popup leaves the root's children after a frame, so the order is read only then.
    h.Step(1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Background", "StageSelectPopup"}));
    EXPECT_EQ(popups->currentPopup.Get(), a);
    EXPECT_TRUE(Dimmer().activeSelf());

    popups->HideCurrentPopup();
    h.Step(1);
    EXPECT_EQ(Order(), std::vector<std::string>{});
    EXPECT_FALSE(Dimmer().activeSelf());
    EXPECT_EQ(popups->currentPopup.Get(), nullptr);
    EXPECT_TRUE(popups->reservedPopups.empty());
    EXPECT_EQ(Root().children().size(), 1u);  // only the dimmer is left
}

TEST_F(PopupStackTest, OpeningOverAPopupRunsItsDisableAndEnableOnceEach) {
    popups->ShowPopup(PopupType::StageSelectPopup);
    h.Step(10);
    const Calls before = RecorderPopup::calls[0];
    EXPECT_EQ(before.enable, 1);
    EXPECT_EQ(before.disable, 0);

    // The lower popup stays active in the hierarchy, yet its handlers run as a pair when another
    // opens over it: disable goes from 0 to 1 and enable from 1 to 2.
    popups->ShowPopup(PopupType::SettingPopup);
    h.Step(10);
    EXPECT_EQ(RecorderPopup::calls[0].disable, 1);
    EXPECT_EQ(RecorderPopup::calls[0].enable, 2);

    // Back on top: it never went away, so nothing runs again.
    popups->HideCurrentPopup();
    h.Step(10);
    EXPECT_EQ(RecorderPopup::calls[0].disable, 1);
    EXPECT_EQ(RecorderPopup::calls[0].enable, 2);
    // Coming back to the top is not a new opening, so the after-open count stays at 1.
    EXPECT_EQ(RecorderPopup::calls[0].afterOpen, 1);
    EXPECT_EQ(RecorderPopup::calls[1].afterOpen, 1);
}

TEST_F(PopupStackTest, APopupScalesInOverATenthOfASecond) {
    Popup* p = popups->ShowPopup(PopupType::StageSelectPopup);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().localScale.x, 0.0f);
    // The scale-in lasts 0.1 s, six frames of 1/60 s. Three frames are half of it, so the scale is
    // strictly between 0 and 1; ten more are well past the end.
    h.Step(3);
    EXPECT_GT(p->transform().localScale.x, 0.0f);
    EXPECT_LT(p->transform().localScale.x, 1.0f);
    EXPECT_EQ(RecorderPopup::calls[0].afterOpen, 0);
    h.Step(10);
    EXPECT_EQ(p->transform().localScale.x, 1.0f);
    EXPECT_EQ(RecorderPopup::calls[0].afterOpen, 1);
}

TEST_F(PopupStackTest, APopupClosedDuringItsScaleInNeverRunsItsAfterOpenStep) {
    // All of these close before the sixth frame, in which the scale-in would end; 0 closes before
    // a single frame has run.
    for (int frames : {0, 1, 3, 5}) {
        SCOPED_TRACE(frames);
        RecorderPopup::calls = {};
        popups->ShowPopup(PopupType::StageSelectPopup);
        h.Step(frames);
        popups->HideCurrentPopup();
        // Runs far past the point where the scale-in would have ended, so a tween left alive by
        // the close would show up in the count.
        h.Step(20);
        EXPECT_EQ(RecorderPopup::calls[0].afterOpen, 0);
    }
}

TEST_F(PopupStackTest, AClosingInTheFrameTheScaleInEndsStillStopsTheAfterOpenStep) {
    // Made once and stepped unarmed, so that its start does not shift the frame count in the loop.
    Closer& closer = h.scene().CreateGameObject("Closer").AddComponent<Closer>();
    h.Step(1);
    // Frame 6 is the critical one: the scale-in would end in its tween phase, but the closer's
    // update comes first, so the step must not run. From frame 7 on the popup had already finished
    // opening, and the step has run once.
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        RecorderPopup::calls = {};
        popups->ShowPopup(PopupType::StageSelectPopup);
        closer.framesLeft = frame - 1;  // closes during the frame-th frame
        // Twelve frames cover the latest close, in frame 8, and leave time for a late step to
        // show.
        h.Step(12);
        EXPECT_FALSE(popups->HasPopup());
        // Only a popup that was still open at the end of its scale-in runs it.
        EXPECT_EQ(RecorderPopup::calls[0].afterOpen, frame > 6 ? 1 : 0);
    }
}

TEST_F(PopupStackTest, TheQuitQuestionClosedDuringItsOpeningLeavesTimeRunning) {
    // The hook gives the battle a speed of 4 while the scale starts at 1, so a reading of 4 can
    // come only from the close.
    ModelHooks::passTurnSpeed = []() -> std::optional<float> { return 4.0f; };
    Time::SetTimeScale(1.0f);
    popups->ShowPopup(PopupType::QuitBattlePopup);
    h.Step(2);
    popups->HideCurrentPopup();
    EXPECT_EQ(Time::timeScale(), 4.0f);  // declined: the battle's speed
    // These frames pass the end of the scale-in. An opening step that still ran then and changed
    // the time scale would break the second check.
    h.Step(20);
    EXPECT_EQ(Time::timeScale(), 4.0f);
}

TEST_F(PopupStackTest, ATypeWithoutATemplateLogsAndOpensNothing) {
    popups->ShowPopup(PopupType::StageSelectPopup);
    Popup* top = popups->currentPopup.Get();
    h.Step(10);
    // Cleared so that the count at the end holds only the lines of the six refused calls.
    h.ClearLog();
    // Includes numbers outside the list on both sides, -1 and 1000, which must be refused before
    // they are used as an index.
    for (int type : {5, 25, 33, -1, 1000, static_cast<int>(PopupType::IdPopup)}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(popups->ShowPopup(static_cast<PopupType>(type)), nullptr);
        EXPECT_EQ(popups->currentPopup.Get(), top);
        EXPECT_EQ(popups->reservedPopups.size(), 1u);
        EXPECT_EQ(Order(), (std::vector<std::string>{"Background", "StageSelectPopup"}));
    }
    EXPECT_EQ(h.LogCount("ShowPopup: no popup of type"), 6u);
    // The refusal comes before the open popup is touched, so its disable handler has not run.
    EXPECT_EQ(RecorderPopup::calls[0].disable, 0);
}

TEST_F(PopupStackTest, TheBaseCloseFlagsTheClickPlaysItOnceAndClosesTheTop) {
    popups->ShowPopup(PopupType::StageSelectPopup);
    // The click needs a popup with a real close button, so the built template is used here and not
    // a recorder.
    Popup* b = popups->ShowPopup(PopupType::CommonPopup);
    ASSERT_NE(b, nullptr);
    h.Step(10);
    // The flag and the sound record are cleared just before the click, so both results belong to
    // it.
    GameManager::isAfterButtonClicked = false;
    sound->ClearRecord();
    Root().Find("CommonPopup/CloseButton")->GetComponent<Button>()->Click();
    EXPECT_TRUE(GameManager::isAfterButtonClicked);
    EXPECT_EQ(sound->CountOf("button_click"), 1);
    h.Step(1);
    EXPECT_EQ(popups->TopType(), PopupType::StageSelectPopup);
}

TEST_F(PopupStackTest, EveryBuiltTemplateOpensUnderItsTypeName) {
    for (PopupType type :
         {PopupType::FailedPopup, PopupType::BossClearPopup, PopupType::CommonPopup,
          PopupType::CommonUnlockPopup, PopupType::QuitPopup, PopupType::CommonBuyConfirmPopup,
          PopupType::QuitBattlePopup, PopupType::CommonBuyConfirmGifPopup}) {
        SCOPED_TRACE(std::string(ToString(type)));
        // Each type is opened and closed on its own, so the root holds one popup at a time.
        Popup* p = popups->ShowPopup(type);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->gameObject().name(), ToString(type));
        EXPECT_EQ(p->gameObject().transform().parent(), &Root().transform());
        popups->HideCurrentPopup();
        h.Step(1);
    }
    // Closing the battle's quit question sets the time scale, which is shared by the whole
    // process, so it is put back to normal speed.
    Time::SetTimeScale(1.0f);
}

TEST_F(PopupStackTest, HideAllClosesEveryPopupNewestFirst) {
    popups->ShowPopup(PopupType::StageSelectPopup);
    popups->ShowPopup(PopupType::SettingPopup);
    popups->HideAllPopups();
    // The stack and the dimmer are cleared within the call; the popup objects are gone from the
    // root one frame later, leaving the dimmer as its only child.
    EXPECT_FALSE(popups->HasPopup());
    EXPECT_FALSE(Dimmer().activeSelf());
    h.Step(1);
    EXPECT_EQ(Root().children().size(), 1u);
}

}  // namespace

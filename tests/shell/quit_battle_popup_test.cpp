// The battle's quit question: the battle stands still while it shows, and
// declining gives the battle its speed back.

#include "battle/quit_battle_confirm_popup.h"
#include "model/balance_tables.h"
#include "platform/core/engine.h"
#include "popup_test_support.h"

namespace {

using QuitBattlePopupTest = PopupTest;

TEST_F(QuitBattlePopupTest, TimeStandsStillOnceTheQuestionHasOpened) {
    Time::SetTimeScale(1.0f);
    popups->ShowPopup(PopupType::QuitBattlePopup);
    // Three frames of 1/60 s are 0.05 s, too soon for the stop, so opening the popup does not
    // freeze time at once. It falls between the 3rd and the 13th frame.
    h.Step(3);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    h.Step(10);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(QuitBattlePopupTest, DecliningRestoresTheBattleSpeed) {
    for (bool passing : {false, true}) {
        SCOPED_TRACE(passing);
        // The hook answers for both the fallback speed and an override of 4, and it is set before
        // the popup opens.
        ModelHooks::passTurnSpeed = [passing]() -> std::optional<float> {
            if (passing) return 4.0f;
            return std::nullopt;
        };
        popups->ShowPopup(PopupType::QuitBattlePopup);
        h.Step(10);
        ASSERT_EQ(Time::timeScale(), 0.0f);
        Root().Find("QuitBattlePopup/NoButton")->GetComponent<Button>()->Click();
        h.Step(1);
        EXPECT_FALSE(popups->HasPopup());
        EXPECT_EQ(Time::timeScale(), static_cast<float>(SpecDataManager::GetBallSpeed()));
        if (passing) {
            // GetBallSpeed reads the same hook, so the check above would also hold if the override
            // were ignored. The literal 4 rules that out.
            EXPECT_EQ(Time::timeScale(), 4.0f);
        }
    }
}

}  // namespace

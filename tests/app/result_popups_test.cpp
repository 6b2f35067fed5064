// The ways back from a battle through its popups, and the `popup` command,
// in the assembled game.

#include "battle/cell.h"
#include "battle_test_support.h"

namespace {

// The tests open popups with `popup` lines or by playing to a result, tap a button by its scene
// path, then look at the popup manager, the time scale and the current panel.
class ResultPopupsTest : public BattleAppTest {
  protected:
    // The script path of an open popup's part.
    std::string PathOf(const std::string& part) {
        // Climbs from the live popup root to the top of the scene, putting each name in front:
        // with a root R inside C, "FailedPopup/Button" becomes "C/R/FailedPopup/Button".
        std::string path = part;
        for (Transform* t = &PopupManager::Instance()->popupRoot.Live()->transform(); t;
             t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }
    nlohmann::json PopupLine(const std::string& type) {
        // The stream keeps what earlier lines printed and parse accepts exactly one JSON value, so
        // it is emptied first.
        out.str("");
        EXPECT_TRUE(Run("popup " + type)) << err.str();
        return nlohmann::json::parse(out.str())["popup"];
    }
    PanelType Panel() { return UIControlManager::Instance()->currentPanelType; }
    // Name and result must both match; a STAGE_END with another result does not count.
    bool AnAbortWasSent() {
        for (const auto& e : AnalyticsRecord::events)
            if (e.name == "STAGE_END" && e.result == "abort") return true;
        return false;
    }
};

TEST_F(ResultPopupsTest, ThePopupCommandOpensByNameOrNumber) {
    struct Case {
        const char* arg;
        nlohmann::json type;
        bool opened;
    };
    // A number is reported by its type's name where it has one (23 gives "QuitPopup") and stays a
    // number otherwise (40). A line whose popup does not open still succeeds and says so in
    // "opened"; only an unknown name fails the line.
    const Case cases[] = {
        {"QuitPopup", "QuitPopup", true},
        {"23", "QuitPopup", true},
        {"CommonPopup", "CommonPopup", true},
        {"5", "DoubleGoldPopup", false},
        {"RemoveAdsRewardPopup", "RemoveAdsRewardPopup", false},
        {"40", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        nlohmann::json line = PopupLine(c.arg);
        EXPECT_EQ(line["type"], c.type);
        EXPECT_EQ(line["opened"], c.opened);
    }
    EXPECT_FALSE(Run("popup NoSuchPopup"));
    EXPECT_NE(err.str().find("no popup type NoSuchPopup"), std::string::npos) << err.str();
}

TEST_F(ResultPopupsTest, ConfirmingTheQuitLeavesTheBattleWithTimeRunning) {
    RunOk("seed 1\nbattle 1");
    ASSERT_TRUE(UntilReady());
    ASSERT_TRUE(PopupLine("QuitBattlePopup")["opened"]);
    RunOk("frames 10");
    // Frames still pass at scale 0, so a script can go on counting them while the battle stands
    // still.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    RunOk("tap " + PathOf("QuitBattlePopup/YesButton") + "\nframes 1");
    EXPECT_FALSE(PopupManager::Instance()->HasPopup());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(AnAbortWasSent());
    // The popup is gone one frame after the tap, but the change of panel may take longer and is
    // waited for.
    ASSERT_TRUE(FramesUntil([this] { return Panel() == PanelType::GAME; }, 300));
    EXPECT_TRUE(gm().LiveCells().empty());
}

TEST_F(ResultPopupsTest, DecliningTheQuitGoesOnWithTheBattle) {
    RunOk("seed 1\nbattle 1");
    ASSERT_TRUE(UntilReady());
    PopupLine("QuitBattlePopup");
    RunOk("frames 10\ntap " + PathOf("QuitBattlePopup/NoButton") + "\nframes 1");
    EXPECT_FALSE(PopupManager::Instance()->HasPopup());
    // Any running speed will do here, while leaving the battle must restore exactly 1.
    EXPECT_GT(Time::timeScale(), 0.0f);
    EXPECT_FALSE(AnAbortWasSent());
    EXPECT_EQ(Panel(), PanelType::BATTLE);
}

TEST_F(ResultPopupsTest, TheFailedPopupsButtonGoesBackToTheLobby) {
    RunOk("seed 1\nbattle 1");
    ASSERT_TRUE(UntilReady());
    Fire(30);  // past the only block
    ASSERT_TRUE(FramesUntil([this] { return gm().failed; }, 3000));
    ASSERT_EQ(PopupManager::Instance()->TopType(), PopupType::FailedPopup);
    RunOk("frames 10\ntap " + PathOf("FailedPopup/Button") + "\nframes 1");
    EXPECT_FALSE(PopupManager::Instance()->HasPopup());
    ASSERT_TRUE(FramesUntil([this] { return Panel() == PanelType::GAME; }, 300));
}

TEST_F(ResultPopupsTest, TheBossClearButtonClearsTheFieldAndGoesBackToTheLobby) {
    RunOk("battle 1000001");
    ASSERT_TRUE(UntilReady());
    Cell* boss = Boss();
    ASSERT_NE(boss, nullptr);
    // Damage equal to the whole remaining count finishes the boss in one blow.
    boss->DamageTank(boss->Count());
    ASSERT_TRUE(FramesUntil([] { return PopupManager::Instance()->HasPopup(); }, 120));
    ASSERT_EQ(PopupManager::Instance()->TopType(), PopupType::BossClearPopup);
    RunOk("frames 10\ntap " + PathOf("BossClearPopup/Button") + "\nframes 2");
    EXPECT_FALSE(PopupManager::Instance()->HasPopup());
    EXPECT_TRUE(gm().LiveCells().empty());
    ASSERT_TRUE(FramesUntil([this] { return Panel() == PanelType::GAME; }, 300));
}

}  // namespace

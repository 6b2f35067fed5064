// The `ads` script commands on the assembled headless game: scripted loads
// and shows in order, a held load released, a held ad's viewer, the next
// rewarded ads, and the lines they refuse.

#include <string>

#include "battle_test_support.h"
#include "services/admob_manager.h"

namespace {

class AdsCommandsTest : public BattleAppTest {
  protected:
    // Emptying the stream first leaves one JSON document for the parse, which would throw on
    // output left from earlier commands.
    nlohmann::json Ads() {
        out.str("");
        EXPECT_TRUE(Run("dump ads")) << err.str();
        return nlohmann::json::parse(out.str())["ads"];
    }
    // Asks the manager directly instead of tapping a button, so no popup has to be open. What the
    // ad then does is set by the script lines run before the call.
    void Request() { AdmobManager::Instance()->ShowRewardAds(TimeType::DoubleGoldReward); }
};

TEST_F(AdsCommandsTest, LoadsFollowTheirScriptThenSucceed) {
    RunOk("frames 2");
    // The start-up load has to be over here, or it would use up the "fail" meant for the load
    // after the ad.
    ASSERT_EQ(Ads()["rewarded"]["unit"], "Loaded");
    // The next loads (after the ad shown now) fail, hold, then fill.
    RunOk("ads rewarded load fail hold\nads rewarded show close");
    Request();
    RunOk("frames 3");
    nlohmann::json a = Ads();
    EXPECT_EQ(a["rewarded"]["retryAttempt"], 1);
    EXPECT_EQ(a["rewarded"]["unit"], "Idle");
    // The first failure sets a delay of about 2 s; the bound leaves room for the frames already
    // run since then.
    EXPECT_GT(a["rewarded"]["retryIn"].get<double>(), 1.9);
    // 2.1 s outlasts the retry delay, so the third load starts and takes the "hold" outcome.
    RunOk("wait 2.1");
    EXPECT_EQ(Ads()["rewarded"]["unit"], "Loading") << "held";
    RunOk("ads rewarded release ok\nframes 2");
    a = Ads();
    EXPECT_EQ(a["rewarded"]["unit"], "Loaded");
    EXPECT_EQ(a["rewarded"]["retryAttempt"], 0);
    // The three loads are the start-up one, the failed one and the held one. Releasing the held
    // load completes it and does not count as another.
    EXPECT_EQ(a["rewarded"]["loads"], 3);
}

TEST_F(AdsCommandsTest, AHeldAdIsPlayedByItsViewer) {
    RunOk("frames 2\nads rewarded show hold");
    Request();
    RunOk("frames 2");
    nlohmann::json a = Ads();
    EXPECT_EQ(a["rewarded"]["unit"], "Showing");
    EXPECT_EQ(a["awaitingReward"], true);
    RunOk("ads rewarded finish\nframes 3");
    a = Ads();
    EXPECT_EQ(a["awaitingReward"], false);
    // The reward is granted when the ad finishes, while it still covers the game; closing it is a
    // separate step.
    EXPECT_EQ(a["grants"], nlohmann::json::array({"DoubleGoldReward"}));
    EXPECT_EQ(a["rewarded"]["unit"], "Showing") << "until the viewer closes it";
    RunOk("ads rewarded close\nframes 2");
    EXPECT_EQ(Ads()["rewarded"]["unit"], "Loaded") << "hidden, then loaded again";
}

TEST_F(AdsCommandsTest, TheNextRewardedAdsAreWatchedClosedOrNone) {
    RunOk("frames 2\nads close");
    Request();
    RunOk("frames 3");
    // An ad closed early leaves the grant list empty, so the single entry after the watched ad
    // below comes from that ad alone.
    EXPECT_EQ(Ads()["grants"], nlohmann::json::array());
    RunOk("ads watch");
    Request();
    RunOk("frames 3");
    EXPECT_EQ(Ads()["grants"], nlohmann::json::array({"DoubleGoldReward"}));
    RunOk("ads none\nframes 2");
    const nlohmann::json a = Ads();
    // The unit may be waiting for a retry or loading again at this moment, so the checks accept
    // any state but Loaded and one failure or more.
    EXPECT_NE(a["rewarded"]["unit"], "Loaded");
    EXPECT_GE(a["rewarded"]["retryAttempt"], 1);
    EXPECT_FALSE(AdmobManager::Instance()->IsRewardAdsReady());
}

TEST_F(AdsCommandsTest, BadLinesAreRefused) {
    const char* bad[] = {"ads",
                         "ads video load fail",
                         "ads rewarded load",
                         "ads rewarded load maybe",
                         "ads rewarded show later",
                         "ads rewarded release",
                         "ads rewarded release soon",
                         "ads rewarded jump",
                         "ads sometimes"};
    RunOk("frames 2");
    // One line per run, so each refusal is seen by itself.
    for (const char* line : bad) EXPECT_FALSE(Run(line)) << line;
    // This line and the interstitial one below are well formed; it is the state that refuses them,
    // so the message is checked as well.
    EXPECT_FALSE(Run("ads rewarded finish"));
    EXPECT_NE(err.str().find("no ad is showing"), std::string::npos) << err.str();
    EXPECT_FALSE(Run("ads interstitial release ok"));
    EXPECT_NE(err.str().find("no held load"), std::string::npos) << err.str();
}

}  // namespace

// The two ad units as the game drives them: load back-off, the interstitial's
// pacing and stage threshold, and what each rewarded outcome leads to.

#include <cmath>
#include <vector>

#include "ad_test_support.h"
#include "battle/result_popup_exit.h"
#include "model/game_utils.h"
#include "platform/storage/preference_store.h"
#include "services/ad_rules.h"

namespace {

using G = GameDataManager;

TEST(AdRulesTest, RetryDelaysDoubleUpToSixtyFourSeconds) {
    const std::pair<int, double> rows[] = {{1, 2},  {2, 4},  {3, 8},  {4, 16},
                                           {5, 32}, {6, 64}, {7, 64}, {40, 64}};
    for (auto [attempt, seconds] : rows)
        EXPECT_EQ(ad_rules::RetryDelaySeconds(attempt), seconds) << attempt;
}

struct BackOffRow {
    AdFormat format;
    float timeScale;
};

class AdBackOffTest : public AdServiceTest, public ::testing::WithParamInterface<BackOffRow> {};

// Eight failed loads in a row are retried after 2, 4, 8, 16, 32, 64, 64 and
// 64 s of real time, whatever the battle's time scale; a success resets the
// count.
TEST_P(AdBackOffTest, FailedLoadsRetryAfterTheDoublingDelayInRealTime) {
    const BackOffRow row = GetParam();
    const bool interstitial = row.format == AdFormat::Interstitial;
    std::vector<AdLoadScript> fails(8, AdLoadScript::Fail);
    ads().ScriptLoads(row.format, fails);
    Launch();
    Time::SetTimeScale(row.timeScale);
    EXPECT_EQ(admob->loads(interstitial), 1);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(interstitial ? admob->retryAttemptInterstitial : admob->retryAttempt, i + 1);
        // The failure arrived within the last frames; the wait runs from there.
        const double left = admob->RetryIn(interstitial);
        EXPECT_LE(left, expected[i]);
        EXPECT_GE(left, expected[i] - 3.0 / 60.0);
        const int64_t from = h.engine().unscaledTimeMicros();
        const int before = admob->loads(interstitial);
        int frames = 0;
        while (admob->loads(interstitial) == before && frames < 10000) {
            h.Step(1);
            ++frames;
        }
        const double waited = static_cast<double>(h.engine().unscaledTimeMicros() - from) / 1e6;
        EXPECT_GE(waited, left - 1e-6);
        EXPECT_LE(waited, left + 1.0 / 60.0 + 1e-6);
        h.Step(1);  // the next failure (or, the ninth time, the fill) arrives
    }
    EXPECT_EQ(interstitial ? admob->retryAttemptInterstitial : admob->retryAttempt, 0)
        << "the ninth load fills";
    EXPECT_LT(admob->RetryIn(interstitial), 0.0);
    // The other unit was never disturbed.
    EXPECT_EQ(admob->loads(!interstitial), 1);
}

INSTANTIATE_TEST_SUITE_P(Units, AdBackOffTest,
                         ::testing::Values(BackOffRow{AdFormat::Rewarded, 1.0f},
                                           BackOffRow{AdFormat::Rewarded, 0.0f},
                                           BackOffRow{AdFormat::Rewarded, 4.0f},
                                           BackOffRow{AdFormat::Interstitial, 1.0f},
                                           BackOffRow{AdFormat::Interstitial, 0.0f},
                                           BackOffRow{AdFormat::Interstitial, 4.0f}));

using InterstitialTest = AdServiceTest;

TEST_F(InterstitialTest, TheWaysBackFromABattleAskOnlyAboveStageThirty) {
    Launch();
    PlayerPrefs::SetInt(GameUtils::LAST_ADS_TICK,
                        static_cast<int32_t>(GameUtils::GetNowTick() - 1000));
    const struct {
        int stage;
        int requests;
        int shows;
    } rows[] = {{1, 0, 0}, {30, 0, 0}, {31, 1, 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stage);
        const int requests = admob->interstitialRequests(), shows = admob->shows(true);
        G::stage = r.stage;
        ShowInterstitialAfterBattle();
        EXPECT_EQ(admob->interstitialRequests() - requests, r.requests);
        EXPECT_EQ(admob->shows(true) - shows, r.shows);
    }
    EXPECT_TRUE(AdmobManager::showInterstitial);
}

// Paced on "LAST_ADS_TICK": more than 540 s since the stamp, which every
// request that passes renews, loaded or not.
TEST_F(InterstitialTest, PacingRenewsTheStampEvenWithNoAdLoaded) {
    ads().ScriptLoads(AdFormat::Interstitial, {AdLoadScript::Hold});
    Launch();
    const int64_t start = GameUtils::GetNowTick();
    PlayerPrefs::SetInt(GameUtils::LAST_ADS_TICK, static_cast<int32_t>(start));
    const struct {
        double at;  // seconds after the first stamp
        bool releaseFirst;
        int shows;
        int64_t stamp;  // seconds after the first stamp
    } rows[] = {
        {300, false, 0, 0},      // too early: the stamp stays
        {540, false, 0, 0},      // not more than 540 s
        {600, false, 0, 600},    // passes, but nothing is loaded: renewed
        {900, false, 0, 600},    // 300 s after the renewal: nothing
        {1140, true, 0, 600},    // loaded now, still 540 s after the renewal
        {1141, false, 1, 1141},  // shown
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.at);
        h.SetUtc(static_cast<double>(start) + r.at);
        if (r.releaseFirst) {
            ASSERT_TRUE(ads().ReleaseLoad(AdFormat::Interstitial, true));
            h.Step(1);
        }
        admob->ShowInterstitialAds();
        EXPECT_EQ(admob->shows(true), r.shows);
        EXPECT_EQ(PlayerPrefs::GetInt(GameUtils::LAST_ADS_TICK),
                  static_cast<int32_t>(start + r.stamp));
    }
}

TEST_F(InterstitialTest, RemoveAdsOwnersSeeNoneAndKeepTheirStamp) {
    Launch();
    G::isRemoveAdsForeverPurchased = true;
    PlayerPrefs::SetInt(GameUtils::LAST_ADS_TICK, 1000);
    admob->ShowInterstitialAds();
    EXPECT_EQ(admob->shows(true), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GameUtils::LAST_ADS_TICK), 1000);
}

// The flag the pause handler reads is cleared by the ad's own end, so one
// that fails, or a desktop ad that never pauses the game, leaves the next
// ordinary pause free to reset the offers.
TEST_F(InterstitialTest, HiddenOrFailedClearsTheFlagAndReloads) {
    for (AdShowScript outcome : {AdShowScript::CloseEarly, AdShowScript::DisplayFails}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        Launch();
        ads().ScriptShows(AdFormat::Interstitial, {AdShowScript::Hold});
        PlayerPrefs::SetInt(GameUtils::LAST_ADS_TICK, 0);
        admob->ShowInterstitialAds();
        ASSERT_TRUE(AdmobManager::showInterstitial);
        h.Step(2);
        EXPECT_TRUE(admob->IsShowingAd());
        const int loads = admob->loads(true);
        if (outcome == AdShowScript::CloseEarly) {
            ads().Close(AdFormat::Interstitial);
        } else {
            ads().FailDisplay(AdFormat::Interstitial);
        }
        h.Step(1);
        EXPECT_FALSE(AdmobManager::showInterstitial);
        EXPECT_FALSE(admob->IsShowingAd());
        EXPECT_EQ(admob->loads(true), loads + 1);
        h.scene().Destroy(&admob->gameObject());
        h.Step(1);
    }
}

// ---- Rewarded outcomes

struct OutcomeRow {
    const char* name;
    bool loaded;
    AdShowScript show;
    bool granted;
    bool notReadyBanner;
    int shows;
};

class RewardedOutcomeTest : public AdServiceTest,
                            public ::testing::WithParamInterface<OutcomeRow> {};

TEST_P(RewardedOutcomeTest, OnlyAWatchedAdGrantsAndAMissingOneSaysSo) {
    const OutcomeRow row = GetParam();
    if (!row.loaded) ads().ScriptLoads(AdFormat::Rewarded, {AdLoadScript::Hold});
    Launch();
    ads().ScriptShows(AdFormat::Rewarded, {row.show});
    EXPECT_EQ(admob->IsRewardAdsReady(), row.loaded);
    const float quests = G::questCompletion[QuestType::ShowRewardAd];
    admob->ShowRewardAds(TimeType::JewelReward);
    EXPECT_EQ(admob->type, TimeType::JewelReward);
    EXPECT_EQ(admob->shows(false), row.shows);
    h.Step(3);
    EXPECT_EQ(BannerShows(T("NOT_READY_AD")), row.notReadyBanner);
    if (row.notReadyBanner) {
        for (const auto& b : Banners()) {
            if (b["text"] == T("NOT_READY_AD")) {
                EXPECT_EQ(b["color"][0], 1.0);  // red
                EXPECT_EQ(b["color"][1], 0.0);
            }
        }
    }
    EXPECT_EQ(admob->grants().size(), row.granted ? 1u : 0u);
    EXPECT_EQ(G::questCompletion[QuestType::ShowRewardAd] - quests, row.granted ? 1.0f : 0.0f);
    EXPECT_EQ(G::jewel, LocalDataManager::initJewel + (row.granted ? 10 : 0));
    EXPECT_FALSE(admob->awaitingReward());
    EXPECT_FALSE(admob->IsShowingAd());
    // The banner stays 0.7 s and fades over as long again.
    h.Advance(1.45);
    EXPECT_FALSE(BannerShows(T("NOT_READY_AD")));
    // A shown ad is followed by a new load; an ad never loaded is still on its way.
    EXPECT_EQ(admob->loads(false), row.shows == 1 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedOutcomeTest,
    ::testing::Values(OutcomeRow{"NotLoaded", false, AdShowScript::WatchToEnd, false, true, 0},
                      OutcomeRow{"ClosedEarly", true, AdShowScript::CloseEarly, false, false, 1},
                      OutcomeRow{"DisplayFails", true, AdShowScript::DisplayFails, false, true, 1},
                      OutcomeRow{"Watched", true, AdShowScript::WatchToEnd, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

using RewardedTest = AdServiceTest;

// The grant runs one frame after the reward, and only the first reward of a
// showing counts: a second one, or one after the ad was hidden, is ignored.
TEST_F(RewardedTest, ASecondOrLateRewardGrantsNothing) {
    Launch();
    ads().ScriptShows(AdFormat::Rewarded, {AdShowScript::Hold});
    admob->ShowRewardAds(TimeType::DoubleGoldReward);
    EXPECT_TRUE(admob->awaitingReward());
    h.Step(1);
    AdUnitEvents& events = ads().events(AdFormat::Rewarded);
    const std::string unit = admob->rewardedAdUnitId;
    events.rewardReceived.Emit(unit, AdReward{"Reward", 1});
    EXPECT_FALSE(admob->awaitingReward());
    EXPECT_TRUE(admob->grants().empty()) << "the grant waits a frame";
    events.rewardReceived.Emit(unit, AdReward{"Reward", 1});
    h.Step(1);
    ASSERT_EQ(admob->grants().size(), 1u);
    EXPECT_EQ(G::questCompletion[QuestType::ShowRewardAd], 1.0f);
    ads().Close(AdFormat::Rewarded);
    h.Step(1);
    events.rewardReceived.Emit(unit, AdReward{"Reward", 1});
    h.Step(2);
    EXPECT_EQ(admob->grants().size(), 1u);
    EXPECT_EQ(G::questCompletion[QuestType::ShowRewardAd], 1.0f);
    EXPECT_TRUE(h.LogContains("a reward with none awaited is ignored"));
}

TEST_F(RewardedTest, ARewardAfterTheAdWasHiddenIsIgnored) {
    Launch();
    ads().ScriptShows(AdFormat::Rewarded, {AdShowScript::CloseEarly});
    admob->ShowRewardAds(TimeType::Retry);
    h.Step(2);
    EXPECT_FALSE(admob->awaitingReward());
    ads().events(AdFormat::Rewarded).rewardReceived.Emit(admob->rewardedAdUnitId, AdReward{});
    h.Step(2);
    EXPECT_TRUE(admob->grants().empty());
    EXPECT_TRUE(h.LogContains("HandleOnAdClosed event received."));
}

TEST_F(RewardedTest, TheBackKeyIsIgnoredWhileAnAdShows) {
    Launch();
    ads().ScriptShows(AdFormat::Rewarded, {AdShowScript::Hold});
    popups->ShowPopup(PopupType::QuitPopup);
    h.Step(10);
    admob->ShowRewardAds(TimeType::JewelReward);
    h.Step(1);
    ASSERT_TRUE(AdmobManager::AdOnScreen());
    InputEvents::PushKeyDown(KeyCode::Escape);
    h.Step(1);
    EXPECT_TRUE(popups->HasPopup()) << "nothing closes beneath the ad";
    ads().Close(AdFormat::Rewarded);
    h.Step(1);
    EXPECT_FALSE(AdmobManager::AdOnScreen());
}

}  // namespace

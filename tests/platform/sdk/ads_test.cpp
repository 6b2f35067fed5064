/*
 * Checks the ad mediation layer through two implementations, one that follows scripts and one that
 * shows ads through an overlay. Calls such as Load and Show change a unit's state, while the
 * resulting events wait in a pump queue until the harness steps a frame. Event logs connected to a
 * format's signals collect short names in order, and the tests compare those lists. The usual path
 * is load, step, show, step, with a unit back at idle once its ad is hidden or fails to display.
 * The queue, the ads and the logs must be built in that order, since each uses the one before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/pump_queue.h"
#include "platform/sdk/desktop_ads.h"
#include "platform/sdk/scripted_ads.h"
#include "platform/testing/harness.h"

namespace {
const std::string kRewarded = "5e0f2a9c41b7d386";
// This id also appears literally in the expected call list of the call recording test, so the two
// must change together.
const std::string kInterstitial = "c83d17b6e2a0f954";

// Every event of one unit, as "loaded", "reward", ...
struct EventLog {
    std::vector<std::string> seen;
    std::vector<ScopedConnection> connections;

    // Subscribes to one format and keeps just the event names; unit ids, errors and rewards are
    // dropped, so tests that care about those connect their own handler.
    void Watch(AdMediation& ads, AdFormat format) {
        auto& e = ads.events(format);
        connections.emplace_back(
            e.loaded.Connect([this](const std::string&) { seen.push_back("loaded"); }));
        connections.emplace_back(e.loadFailed.Connect(
            [this](const std::string&, const AdError&) { seen.push_back("loadFailed"); }));
        connections.emplace_back(e.failedToDisplay.Connect(
            [this](const std::string&, const AdError&) { seen.push_back("failedToDisplay"); }));
        connections.emplace_back(
            e.displayed.Connect([this](const std::string&) { seen.push_back("displayed"); }));
        connections.emplace_back(
            e.clicked.Connect([this](const std::string&) { seen.push_back("clicked"); }));
        connections.emplace_back(
            e.hidden.Connect([this](const std::string&) { seen.push_back("hidden"); }));
        connections.emplace_back(e.rewardReceived.Connect(
            [this](const std::string&, const AdReward&) { seen.push_back("reward"); }));
    }
    int count(const std::string& what) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), what));
    }
};

// The members depend on their declaration order: the pump needs the harness, the ads need the
// pump, and the logs are destroyed first, while the signals they are connected to still exist.
class ScriptedAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.Watch(ads, AdFormat::Rewarded);
        interstitialLog.Watch(ads, AdFormat::Interstitial);
    }
    // The step delivers the load event, so the rewarded log gains "loaded" before the caller shows
    // the ad.
    void LoadRewarded() {
        ads.Load(AdFormat::Rewarded, kRewarded);
        h.Step();
    }

    Harness h;
    PumpQueue pump{h.engine()};
    ScriptedAds ads{pump};
    EventLog log;
    EventLog interstitialLog;
};
}  // namespace

TEST_F(ScriptedAdsTest, LoadFailuresThenASuccessAsTheGameRetries) {
    ads.ScriptLoads(AdFormat::Rewarded,
                    {AdLoadScript::Fail, AdLoadScript::Fail, AdLoadScript::Succeed});
    // The game loads again after each failure (after its back-off).
    auto retry = ads.events(AdFormat::Rewarded)
                     .loadFailed.Connect([&](const std::string& unit, const AdError& error) {
                         EXPECT_EQ(unit, kRewarded);
                         EXPECT_NE(error.code, 0);
                         EXPECT_FALSE(ads.IsLoaded(AdFormat::Rewarded, kRewarded));
                         // Loading from inside the failure handler is allowed, and its result
                         // arrives in a later step. That is why the log below grows by one entry
                         // per step instead of running through the retries at once.
                         ads.Load(AdFormat::Rewarded, kRewarded);
                     });
    ads.Load(AdFormat::Rewarded, kRewarded);
    EXPECT_TRUE(log.seen.empty()) << "events come through the pump, never inside the call";
    h.Step();
    EXPECT_EQ(log.seen, std::vector<std::string>{"loadFailed"});
    h.Step();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"loadFailed", "loadFailed"}));
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Rewarded, kRewarded));
    h.Step();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"loadFailed", "loadFailed", "loaded"}));
    EXPECT_TRUE(ads.IsLoaded(AdFormat::Rewarded, kRewarded));
    // One load from the test and two from the handler use up the three scripted results.
    EXPECT_EQ(ads.loadCount(AdFormat::Rewarded), 3);
    retry.Disconnect();
}

// Each case holds an ad on screen and plays the viewer's actions one at a time. A finish counts
// once and a close or a display failure ends the show, so "finish, finish, close" gives displayed,
// reward, hidden.
TEST_F(ScriptedAdsTest, ViewerSequencesAndTheRewardComingExactlyOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> viewer;  // what the viewer does with a held ad
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"watched to the end", {"finish", "close"}, {"displayed", "reward", "hidden"}},
        {"closed early", {"close"}, {"displayed", "hidden"}},
        {"clicked, then watched",
         {"click", "finish", "close"},
         {"displayed", "clicked", "reward", "hidden"}},
        {"the end reported twice",
         {"finish", "finish", "close"},
         {"displayed", "reward", "hidden"}},
        {"nothing after closing", {"close", "finish", "click", "close"}, {"displayed", "hidden"}},
        {"display fails", {"fail"}, {"displayed", "failedToDisplay"}},
        {"no reward after a display failure",
         {"fail", "finish", "close"},
         {"displayed", "failedToDisplay"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hold stops the show after "displayed" and leaves the rest to the calls in the loop
        // below.
        ads.ScriptShows(AdFormat::Rewarded, {AdShowScript::Hold});
        LoadRewarded();
        ASSERT_TRUE(ads.IsLoaded(AdFormat::Rewarded, kRewarded));
        // Removes the "loaded" entry and anything from the previous case, so the log holds this
        // show alone.
        log.seen.clear();
        ads.Show(AdFormat::Rewarded, kRewarded);
        EXPECT_FALSE(ads.IsLoaded(AdFormat::Rewarded, kRewarded))
            << "a shown ad is no longer loaded";
        h.Step();
        for (const auto& step : c.viewer) {
            if (step == "finish") ads.Finish(AdFormat::Rewarded);
            if (step == "close") ads.Close(AdFormat::Rewarded);
            if (step == "click") ads.Click(AdFormat::Rewarded);
            if (step == "fail") ads.FailDisplay(AdFormat::Rewarded);
            h.Step();
        }
        // Extra frames give a late or repeated event the chance to appear before the lists are
        // compared.
        h.Step(3);
        EXPECT_EQ(log.seen, c.events);
        // Being idle again is also what lets the next case load on the same fixture.
        EXPECT_EQ(ads.state(AdFormat::Rewarded), AdUnitsBase::UnitState::Idle);
    }
}

// Scripts are used in order, one per Show, and a single step delivers the whole sequence. A
// scripted display failure gives no "displayed" event, unlike an ad that is held first and then
// made to fail.
TEST_F(ScriptedAdsTest, ScriptedShowsRunTheirWholeSequenceInOnePump) {
    ads.ScriptShows(AdFormat::Rewarded, {AdShowScript::WatchToEnd, AdShowScript::CloseEarly,
                                         AdShowScript::DisplayFails});
    const std::vector<std::vector<std::string>> expected = {
        {"displayed", "reward", "hidden"}, {"displayed", "hidden"}, {"failedToDisplay"}};
    for (const auto& events : expected) {
        LoadRewarded();
        log.seen.clear();
        ads.Show(AdFormat::Rewarded, kRewarded);
        h.Step();
        EXPECT_EQ(log.seen, events);
    }
}

TEST_F(ScriptedAdsTest, ALoadFromTheHiddenHandlerGoesAhead) {
    // The game reloads at once when an ad is hidden.
    auto reload = ads.events(AdFormat::Rewarded).hidden.Connect([&](const std::string&) {
        // The unit must be idle before the hidden handlers run; were it still showing, a load made
        // here could be turned away.
        EXPECT_EQ(ads.state(AdFormat::Rewarded), AdUnitsBase::UnitState::Idle);
        ads.Load(AdFormat::Rewarded, kRewarded);
    });
    LoadRewarded();
    ads.Show(AdFormat::Rewarded, kRewarded);
    // The first step delivers the show up to "hidden", and the second delivers the load made by
    // the handler. With nothing scripted, loads succeed and a rewarded ad is watched to the end.
    h.Step(2);
    EXPECT_EQ(log.seen,
              (std::vector<std::string>{"loaded", "displayed", "reward", "hidden", "loaded"}));
    EXPECT_TRUE(ads.IsLoaded(AdFormat::Rewarded, kRewarded));
    reload.Disconnect();
}

TEST_F(ScriptedAdsTest, UnitRulesWhileLoadingLoadedAndNotLoaded) {
    // Keeps the load pending until ReleaseLoad, so the calls in between meet a unit that is still
    // loading.
    ads.ScriptLoads(AdFormat::Rewarded, {AdLoadScript::Hold});
    ads.Load(AdFormat::Rewarded, kRewarded);
    ads.Load(AdFormat::Rewarded, kRewarded);  // on its way already: ignored
    h.Step(5);
    // The ignored call is not counted: two calls to Load give a count of 1.
    EXPECT_EQ(ads.loadCount(AdFormat::Rewarded), 1);
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Rewarded, kRewarded));
    // Showing too early reports a display failure but leaves the pending load alone, which the
    // release below then completes.
    ads.Show(AdFormat::Rewarded, kRewarded);  // nothing loaded
    h.Step();
    EXPECT_EQ(log.seen, std::vector<std::string>{"failedToDisplay"});
    // The second argument picks success, and the return value tells that a held load was there to
    // release.
    EXPECT_TRUE(ads.ReleaseLoad(AdFormat::Rewarded, true));
    h.Step();
    EXPECT_TRUE(ads.IsLoaded(AdFormat::Rewarded, kRewarded));
    // A loaded ad answers to its own unit id and format; changing either one gives false.
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Rewarded, "another-unit"));
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Interstitial, kRewarded));
    ads.Load(AdFormat::Rewarded, kRewarded);  // loaded already: no second ad
    h.Step();
    EXPECT_EQ(log.count("loaded"), 1);
}

TEST_F(ScriptedAdsTest, InterstitialsNeverReward) {
    ads.Load(AdFormat::Interstitial, kInterstitial);
    h.Step();
    ads.Show(AdFormat::Interstitial, kInterstitial);
    h.Step();
    // The default show runs to its end here as well, yet the interstitial goes from "displayed"
    // straight to "hidden".
    EXPECT_EQ(interstitialLog.seen, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
    EXPECT_TRUE(log.seen.empty()) << "the rewarded unit heard nothing";
}

TEST_F(ScriptedAdsTest, CallsAreRecordedAndTheKeyIsNot) {
    // A long run of one letter is easy to search for, and its length of 86 is what the call record
    // shows in place of the text.
    const std::string key(86, 'k');
    ads.SetSdkKey(key);
    bool initialised = false;
    auto c = ads.initialisedEvent.Connect([&] { initialised = true; });
    ads.Initialise();
    // Initialise returns before the work counts as done; both the flag and the event wait for the
    // step.
    EXPECT_FALSE(ads.initialised());
    h.Step();
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(ads.hasSdkKey());
    ads.Load(AdFormat::Interstitial, kInterstitial);
    // The result is dropped on purpose: the query is made so that it shows up in the call record.
    ads.IsLoaded(AdFormat::Interstitial, kInterstitial);
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"SetSdkKey(<86 characters>)", "Initialise()",
                                                     "Load(Interstitial, c83d17b6e2a0f954)",
                                                     "IsLoaded(Interstitial, c83d17b6e2a0f954)"}));
    // The call record is compared in full above, and this covers the engine log as well.
    for (const auto& line : h.log()) EXPECT_EQ(line.text.find(key), std::string::npos);
}

TEST_F(ScriptedAdsTest, EventsForAdsThatAreGoneAreDropped) {
    auto gone = std::make_unique<ScriptedAds>(pump);
    int heard = 0;
    auto c = gone->events(AdFormat::Rewarded).loaded.Connect([&](const std::string&) { ++heard; });
    gone->Load(AdFormat::Rewarded, kRewarded);
    // Destroys the ads while their load event is still queued in the pump, which lives on and runs
    // in the next step.
    gone.reset();
    h.Step();
    EXPECT_EQ(heard, 0);
}

namespace {
// Stands in for the screen: it keeps the viewer callbacks it is given, so a test can click, finish
// or close at a moment of its choosing.
struct FakeOverlay : AdOverlay {
    bool accept = true;
    int presented = 0;
    AdFormat format{};
    Viewer viewer;
    bool Present(AdFormat f, Viewer v) override {
        ++presented;
        format = f;
        viewer = std::move(v);
        // Returning false refuses the ad, though the call has been counted and its arguments kept
        // by then.
        return accept;
    }
};
}  // namespace

TEST(DesktopAds, LoadsFillAndTheOverlayDrivesTheViewer) {
    Harness h;
    PumpQueue pump(h.engine());
    FakeOverlay overlay;
    DesktopAds ads(pump, &overlay);
    EventLog log;
    log.Watch(ads, AdFormat::Rewarded);
    ads.Load(AdFormat::Rewarded, kRewarded);
    h.Step();
    ASSERT_TRUE(ads.IsLoaded(AdFormat::Rewarded, kRewarded));
    ads.Show(AdFormat::Rewarded, kRewarded);
    // No step has run since Show, so the overlay is presented inside the call and not by the pump.
    EXPECT_EQ(overlay.presented, 1);
    EXPECT_EQ(overlay.format, AdFormat::Rewarded);
    // The callbacks run before the next step, so their events queue up behind "displayed". The
    // repeated finish and close add nothing, which leaves one reward and one hidden.
    overlay.viewer.clicked();
    overlay.viewer.finished();
    overlay.viewer.finished();
    overlay.viewer.closed();
    overlay.viewer.closed();
    h.Step();
    EXPECT_EQ(log.seen,
              (std::vector<std::string>{"loaded", "displayed", "clicked", "reward", "hidden"}));
}

TEST(DesktopAds, WithoutAnOverlayTheAdFailsToDisplay) {
    Harness h;
    PumpQueue pump(h.engine());
    FakeOverlay refusing;
    refusing.accept = false;
    // The casts give both list elements the same type; a bare nullptr beside a FakeOverlay pointer
    // would not compile in this loop.
    for (AdOverlay* overlay :
         {static_cast<AdOverlay*>(nullptr), static_cast<AdOverlay*>(&refusing)}) {
        DesktopAds ads(pump, overlay);
        EventLog log;
        log.Watch(ads, AdFormat::Interstitial);
        ads.Load(AdFormat::Interstitial, kInterstitial);
        h.Step();
        ads.Show(AdFormat::Interstitial, kInterstitial);
        h.Step();
        EXPECT_EQ(log.seen, (std::vector<std::string>{"loaded", "failedToDisplay"}));
        // A failed display also frees the unit instead of leaving it stuck in its show.
        EXPECT_EQ(ads.state(AdFormat::Interstitial), AdUnitsBase::UnitState::Idle);
    }
}

TEST(DesktopAds, AViewerOutlivingTheAdsIsHarmless) {
    Harness h;
    PumpQueue pump(h.engine());
    FakeOverlay overlay;
    {
        // The inner block ends the ads' life while the overlay still holds the callbacks from
        // Show.
        DesktopAds ads(pump, &overlay);
        ads.Load(AdFormat::Rewarded, kRewarded);
        h.Step();
        ads.Show(AdFormat::Rewarded, kRewarded);
    }
    overlay.viewer.finished();
    overlay.viewer.closed();
    h.Step();
    // The test has no value to compare: it passes by getting through the late callbacks and the
    // step after them.
    SUCCEED();
}

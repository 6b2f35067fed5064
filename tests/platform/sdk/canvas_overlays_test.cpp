/*
 * Drives the canvas-built overlays (an ad, a purchase dialog, a services screen and a debug panel)
 * through a UI harness that finds objects by path, taps them and advances time. The ad tests share
 * a fixture whose signal handlers append short names to one list, so a test checks the order of
 * the ad events as well as their presence. The usual path is to show something, step the harness
 * so that it is built, tap or wait, then step again before looking for the removal or the recorded
 * events.
 */
#include "platform/sdk/canvas_overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/pump_queue.h"
#include "platform/sdk/debug_console.h"
#include "platform/sdk/desktop_ads.h"
#include "platform/sdk/platform.h"
#include "platform/testing/input_driver.h"
#include "platform/ui/ui.h"

namespace {
const std::string kUnit = "5e0f2a9c41b7d386";

// Returns a marker text instead of dereferencing null, so a failed comparison prints whether the
// object or its Text component was missing.
std::string TextAt(UiHarness& h, const std::string& path) {
    GameObject* go = h.Find(path);
    if (!go) return "(missing)";
    Text* t = go->GetComponent<Text>();
    return t ? t->text : "(no text)";
}

class AdOverlayTest : public ::testing::Test {
  protected:
    // The handlers are connected before the load, and one step runs after it, so a test body
    // starts with the unit loaded and the list already listening.
    void SetUp() override {
        auto& e = ads.events(AdFormat::Rewarded);
        connections.emplace_back(
            e.displayed.Connect([this](const std::string&) { seen.push_back("displayed"); }));
        connections.emplace_back(
            e.clicked.Connect([this](const std::string&) { seen.push_back("clicked"); }));
        connections.emplace_back(e.rewardReceived.Connect(
            [this](const std::string&, const AdReward&) { seen.push_back("reward"); }));
        connections.emplace_back(
            e.hidden.Connect([this](const std::string&) { seen.push_back("hidden"); }));
        connections.emplace_back(e.failedToDisplay.Connect(
            [this](const std::string&, const AdError&) { seen.push_back("failedToDisplay"); }));
        ads.Load(AdFormat::Rewarded, kUnit);
        h.Step();
    }

    // The declaration order matters: each member is built from those above it. The connections
    // come last and so are destroyed first, before the ads they are attached to and before the
    // list their handlers write to.
    UiHarness h;
    PumpQueue pump{h.engine()};
    CanvasAdOverlay overlay{h.scene()};
    DesktopAds ads{pump, &overlay};
    std::vector<std::string> seen;
    std::vector<ScopedConnection> connections;
};
}  // namespace

TEST_F(AdOverlayTest, AWatchedAdCountsDownRewardsAndCloses) {
    ads.Show(AdFormat::Rewarded, kUnit);
    h.Step(2);
    ASSERT_NE(h.Find("AdOverlay"), nullptr);
    EXPECT_EQ(TextAt(h, "AdOverlay/Countdown"), "Reward in 5");
    // A tap on the background counts as a click but must leave the ad open, with its countdown
    // still running.
    EXPECT_TRUE(h.Tap("AdOverlay/Background"));
    // The waits add up to 5.1 s, just past the five-second countdown: 2.0 s leaves about 3, and
    // the further 3.1 s reaches the end.
    h.Advance(2.0);
    EXPECT_EQ(TextAt(h, "AdOverlay/Countdown"), "Reward in 3");
    h.Advance(3.1);
    EXPECT_EQ(TextAt(h, "AdOverlay/Countdown"), "Reward earned: close the ad");
    EXPECT_TRUE(h.Tap("AdOverlay/CloseButton"));
    h.Step(2);
    EXPECT_EQ(h.Find("AdOverlay"), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "clicked", "reward", "hidden"}));
}

TEST_F(AdOverlayTest, ClosingBeforeTheEndGivesNoReward) {
    ads.Show(AdFormat::Rewarded, kUnit);
    h.Advance(1.0);
    EXPECT_TRUE(h.Tap("AdOverlay/CloseButton"));
    // Ten seconds is longer than the whole countdown, so a reward timer that outlived the closed
    // overlay would show up in the list.
    h.Advance(10.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "hidden"}));
    EXPECT_EQ(ads.state(AdFormat::Rewarded), AdUnitsBase::UnitState::Idle);
}

TEST_F(AdOverlayTest, TheCountdownRunsWhileTheGameIsPaused) {
    // With the time scale at zero, scaled time stands still. The 5.5 s wait can only bring the
    // reward if the countdown uses unscaled time.
    h.engine().SetTimeScale(0.0f);
    ads.Show(AdFormat::Rewarded, kUnit);
    h.Advance(5.5);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "reward"), 1);
}

TEST_F(AdOverlayTest, TheOverlayTakesTapsMeantForTheGameBeneath) {
    Canvas& game = Canvas::Create(h.scene(), "Game");
    GameObject& go = h.scene().CreateGameObject("Play", &game.gameObject());
    go.AddComponent<RectTransform>().StretchToParent();
    go.AddComponent<Image>();
    int plays = 0;
    go.AddComponent<Button>().onClick.Connect([&] { ++plays; });
    h.Step();
    // This tap shows that the button works when uncovered; otherwise the unchanged count after the
    // ad is shown would prove nothing.
    EXPECT_TRUE(h.Tap("Game/Play"));
    EXPECT_EQ(plays, 1);
    ads.Show(AdFormat::Rewarded, kUnit);
    h.Step();
    h.Tap("Game/Play");
    EXPECT_EQ(plays, 1) << "the ad lies on top";
}

TEST_F(AdOverlayTest, AnOverlayRemovedFromOutsideStillHidesTheAd) {
    ads.Show(AdFormat::Rewarded, kUnit);
    h.Step();
    // Destroying the object bypasses the close button. The hidden event must still come, and the
    // load that follows shows that the unit does not stay stuck as showing.
    h.scene().Destroy(h.Find("AdOverlay"));
    h.Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "hidden"}));
    ads.Load(AdFormat::Rewarded, kUnit);
    h.Step();
    EXPECT_TRUE(ads.IsLoaded(AdFormat::Rewarded, kUnit)) << "the unit is free again";
}

TEST(PurchaseDialogOverlay, BuyAndCancelFromTheDialog) {
    UiHarness h;
    PumpQueue pump(h.engine());
    CanvasPurchaseDialog dialog(h.scene());
    std::array<int, kStoreCatalogueSize> cents{};
    // Prices are in cents and indexed by product, so 999 at index 0 becomes "$9.99" on the buy
    // button.
    cents[0] = 999;
    DesktopStore store(pump, Platform::Catalogue(Config{}, cents), &dialog);
    std::vector<std::string> seen;
    auto a = store.purchaseCompleted.Connect(
        [&](const PurchaseCompletion& c) { seen.push_back("bought " + std::to_string(c.index)); });
    auto b = store.purchaseFailed.Connect(
        [&](const PurchaseFailure& f) { seen.push_back(PurchaseFailureReasonName(f.reason)); });

    store.Purchase(0);
    h.Step();
    EXPECT_EQ(TextAt(h, "PurchaseDialog/Panel/BuyButton/Label"), "Buy for $9.99");
    EXPECT_EQ(TextAt(h, "PurchaseDialog/Panel/CancelButton/Label"), "Cancel");
    EXPECT_TRUE(h.Tap("PurchaseDialog/Panel/BuyButton"));
    h.Step(2);
    EXPECT_EQ(h.Find("PurchaseDialog"), nullptr);

    // Buying the same product again also checks that the dialog can be rebuilt after its first
    // use.
    store.Purchase(0);
    h.Step();
    EXPECT_TRUE(h.Tap("PurchaseDialog/Panel/CancelButton"));
    h.Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"bought 0", "Cancelled"}));
}

TEST(ServicesScreenOverlay, ListsAndCloses) {
    UiHarness h;
    CanvasServicesScreen screen(h.scene());
    screen.Show("Leaderboards", {"leaderboard_episode: 12", "leaderboard_reputation: 300"});
    h.Step();
    EXPECT_EQ(TextAt(h, "ServicesScreen/Panel/Lines"),
              "leaderboard_episode: 12\nleaderboard_reputation: 300");
    EXPECT_TRUE(h.Tap("ServicesScreen/Panel/CloseButton"));
    h.Step(2);
    EXPECT_EQ(h.Find("ServicesScreen"), nullptr);
}

TEST(DebugConsolePanel, OnlyWithDebugAndItsButtonsRunTheActions) {
    UiHarness h;
    DebugConsole off(false);
    // An action is registered on purpose: the null result must come from the debug switch, not
    // from an empty list.
    off.AddAction("JewelUp", [] {});
    EXPECT_EQ(BuildDebugConsolePanel(h.scene(), off), nullptr);

    DebugConsole console(true);
    int jewels = 0;
    console.AddAction("JewelUp", [&] { jewels += 100000; });
    console.AddAction("StageMax", [] {});
    ASSERT_NE(BuildDebugConsolePanel(h.scene(), console), nullptr);
    h.Step();
    // Find reaches the list even while it is inactive, so the same lookup serves before and after
    // the toggle.
    EXPECT_FALSE(h.Find("DebugConsole/List")->activeInHierarchy());
    EXPECT_TRUE(h.Tap("DebugConsole/Toggle"));
    EXPECT_TRUE(h.Find("DebugConsole/List")->activeInHierarchy());
    EXPECT_TRUE(h.Tap("DebugConsole/List/JewelUp"));
    EXPECT_EQ(jewels, 100000);
    EXPECT_EQ(console.runs(), std::vector<std::string>{"JewelUp"});
}

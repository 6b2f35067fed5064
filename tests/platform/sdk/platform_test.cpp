/*
 * Drives the headless and the desktop platform on an engine owned by Harness, one through its
 * scripted parts and the other through real files and the canvas. Most calls on a part only queue
 * their outcome, and h.Step() runs the frame that delivers it, so checks that expect a callback
 * come after a Step. Local variables hold the signal connections for as long as a test wants the
 * events. Files are read back from the harness's data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/scripted_http_client.h"
#include "platform/sdk/desktop_ads.h"
#include "platform/sdk/desktop_platform.h"
#include "platform/sdk/headless_platform.h"
#include "platform/sdk/scripted_ads.h"
#include "platform/testing/harness.h"

namespace fs = std::filesystem;

TEST(Platform, TheHeadlessPlatformIsCurrentWhileItLives) {
    Harness h;
    EXPECT_FALSE(Platform::HasCurrent());
    {
        HeadlessPlatform outer(h.engine(), h.dataDir());
        EXPECT_EQ(&Platform::Current(), &outer);
        {
            // Building a second platform makes it current, and destroying it hands the role back
            // to the one before, so nesting works like a stack. Only destruction in reverse order
            // of construction is covered here.
            HeadlessPlatform inner(h.engine(), h.dataDir());
            EXPECT_EQ(&Platform::Current(), &inner);
        }
        EXPECT_EQ(&Platform::Current(), &outer);
    }
    EXPECT_FALSE(Platform::HasCurrent());
}

TEST(Platform, HeadlessPartsAreTheStandInsAndReadTheSettings) {
    Harness h;
    // The settings go into the folder before the platform is built, because the checks below
    // follow construction without a Step.
    DataFolder(h.dataDir()).WriteText("settings.json", R"({"rewardedAdUnitId": "aaaaaaaaaaaaaaaa",
        "httpTotalTimeoutSeconds": 7})");
    HeadlessPlatform p(h.engine(), h.dataDir());
    EXPECT_EQ(p.config().rewardedAdUnitId, "aaaaaaaaaaaaaaaa");
    EXPECT_EQ(p.http().defaultOptions().totalTimeoutSeconds, 7);
    // The cast brings both pointers to the same base type, so equality shows that ads() hands out
    // the scripted object itself, not a second one.
    EXPECT_EQ(&p.ads(), static_cast<AdMediation*>(&p.scriptedAds()));
    EXPECT_EQ(p.store().catalogue().size(), 16u);
    EXPECT_EQ(p.store().catalogue()[1].id, p.config().storeProductIds[1]);
    EXPECT_TRUE(p.reachability().online());
    EXPECT_TRUE(p.debugConsole().shown());
    EXPECT_EQ(p.engineAnalytics().userId(), p.device().deviceId);
    p.links().Open("https://maker.example/");
    EXPECT_EQ(p.recordedLinks().opened().size(), 1u);
}

TEST(Platform, CompletionsOfEveryPartArriveInTheOrderTheyWereMade) {
    Harness h;
    HeadlessPlatform p(h.engine(), h.dataDir());
    std::vector<std::string> order;
    p.scriptedHttp().Respond("https://doc.example/.json", 200, "{}");
    auto c1 = p.ads().events(AdFormat::Rewarded).loaded.Connect([&](const std::string&) {
        order.push_back("ad");
    });
    auto c2 = p.store().purchaseCompleted.Connect(
        [&](const PurchaseCompletion&) { order.push_back("purchase"); });
    p.gameServices().Configure(true);
    // The four calls are made in a different order from the connections above, where the ad
    // listener came first. The expected list therefore shows that delivery follows the order of
    // the calls, across parts that share nothing visible here, and that a single Step delivers all
    // four.
    p.http().Get("https://doc.example/.json", [&](const HttpRequest&) { order.push_back("http"); });
    p.store().Purchase(3);
    p.gameServices().SignIn([&](bool) { order.push_back("sign-in"); });
    p.ads().Load(AdFormat::Rewarded, p.config().rewardedAdUnitId);
    // No part may call back from inside the call that started the work, even when its outcome is
    // already known.
    EXPECT_TRUE(order.empty());
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"http", "purchase", "sign-in", "ad"}));
}

TEST(Platform, TheDesktopPlatformKeepsItsFilesInTheDataFolder) {
    Harness h;
    DesktopPlatformOptions o;
    o.dataDir = h.dataDir() + "/data";
    o.cloudDir = h.dataDir() + "/cloud";
    o.appVersion = "1.4.0";
    o.priceCents[0] = 999;
    // Only the data folder is made here. The test creates no cloud folder, yet expects its saves
    // folder further down, so the platform has to create that itself.
    fs::create_directories(o.dataDir);
    {
        DesktopPlatform p(h.engine(), o);
        EXPECT_EQ(p.device().appVersion, "1.4.0");
        EXPECT_TRUE(fs::exists(o.dataDir + "/device_id"));
        EXPECT_EQ(p.reachability().status(), NetStatus::Offline) << "no probe address";
        EXPECT_FALSE(p.debugConsole().shown()) << "only with --debug";
        EXPECT_EQ(p.store().LocalizedPrice(0), "$9.99");
        p.mobileAnalytics().LogLogin();
        p.gameServices().Configure(true);
        bool signedIn = false;
        p.gameServices().SignIn([&](bool ok) { signedIn = ok; });
        h.Step();
        EXPECT_TRUE(signedIn);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the id has this prefix.
        EXPECT_EQ(p.gameServices().userId().rfind("local-", 0), 0u);
        EXPECT_TRUE(fs::is_directory(o.cloudDir + "/saves"));
        EXPECT_FALSE(p.links().Open("file:///etc/passwd"));
        // Ads and purchases show on the canvas.
        p.ads().Load(AdFormat::Interstitial, p.config().interstitialAdUnitId);
        // The load has to finish in this frame before Show has an ad to put on screen.
        h.Step();
        p.ads().Show(AdFormat::Interstitial, p.config().interstitialAdUnitId);
        p.store().Purchase(0);
        h.Step();
        EXPECT_NE(h.Find("AdOverlay/CloseButton"), nullptr);
        EXPECT_NE(h.Find("PurchaseDialog/Panel/BuyButton"), nullptr);
        EXPECT_EQ(p.BuildDebugConsole(), nullptr);
        // Without a screen a shown ad fails to display instead of hanging.
        p.SetPresenters(nullptr, nullptr, nullptr);
        std::vector<std::string> events;
        auto c = p.ads()
                     .events(AdFormat::Rewarded)
                     .failedToDisplay.Connect([&](const std::string&, const AdError&) {
                         events.push_back("failedToDisplay");
                     });
        // The ad is loaded first, so that the failure comes from the missing presenter and not
        // from an ad that was never ready.
        p.ads().Load(AdFormat::Rewarded, p.config().rewardedAdUnitId);
        h.Step();
        p.ads().Show(AdFormat::Rewarded, p.config().rewardedAdUnitId);
        h.Step();
        EXPECT_EQ(events, std::vector<std::string>{"failedToDisplay"});
    }
    // The scope above has destroyed the platform, so the check does not depend on when the file is
    // flushed. LogLogin was the test's first analytics call and must be the first line, so the
    // platform may write no event of its own before it.
    std::ifstream in(o.dataDir + "/analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"name\":\"login\""), std::string::npos);
}

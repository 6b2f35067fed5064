// The rewarded ad in the real window under Xvfb: a stage lost from the lobby
// opens the retry offer, its ad button shows the desktop's ad overlay over
// it, and the picture is the overlay's, not the offer's.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/testing/temp_dir.h"
#include "window_run.h"

namespace {

const char* kLoss =
    "seed 1\nframes 10\ntap Canvas/MainPanel/StartButton\nwait 1\nset stage 12\nbattle 12\n"
    "frames 120\naim 30\nframes 1\naim off\nframes 900\ndump popup\n";

}  // namespace

TEST(AdsWindowTest, TheRewardedAdOverlayShowsOverTheRetryOffer) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    const std::string offerScript = dir.File("offer.script");
    std::ofstream(offerScript) << kLoss << "frames 30\n";
    const std::string adScript = dir.File("ad.script");
    std::ofstream(adScript) << kLoss
                            << "tap Canvas/PopupRoot/RetryPopup/AdButton\nframes 30\n"
                               "dump ads\ndump scene\n";
    const std::string offerPng = dir.File("offer.png");
    const std::string adPng = dir.File("ad.png");
    ASSERT_EQ(RunInWindow(dir.File("o"), offerScript, offerPng, dir.File("offer.txt")), 0);
    ASSERT_EQ(RunInWindow(dir.File("a"), adScript, adPng, dir.File("ad.txt")), 0);

    const auto popups = Dumps(dir.File("ad.txt"), "popup");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["type"], "RetryPopup");
    const auto ads = Dumps(dir.File("ad.txt"), "ads");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["rewarded"]["unit"], "Showing");
    EXPECT_EQ(ads[0]["awaitingReward"], true);
    EXPECT_EQ(ads[0]["type"], "Retry");
    const auto scenes = Dumps(dir.File("ad.txt"), "scene");
    ASSERT_EQ(scenes.size(), 1u);
    bool overlay = false, offerBeneath = false;
    for (const auto& o : scenes[0]["objects"]) {
        overlay = overlay || o["path"] == "AdOverlay/Countdown";
        offerBeneath = offerBeneath || o["path"] == "Canvas/PopupRoot/RetryPopup/AdButton";
    }
    EXPECT_TRUE(overlay) << "the overlay is on screen";
    EXPECT_TRUE(offerBeneath) << "the offer stays open beneath it";

    const Picture offer(offerPng), ad(adPng);
    ASSERT_TRUE(offer.loaded());
    ASSERT_TRUE(ad.loaded());
    ASSERT_EQ(ad.width(), 540);
    ASSERT_EQ(ad.height(), 960);
    ASSERT_EQ(offer.width(), 540);
    EXPECT_GT(offer.Colours(6), 4u) << "the offer's picture is not blank";
    EXPECT_GT(ad.Colours(6), 2u) << "the overlay's picture is not blank";
    // The overlay covers the offer: the pictures differ over most of the screen.
    const Overlap overlap = Compare(offer, ad);
    EXPECT_LT(overlap.same, overlap.samples / 4);
}

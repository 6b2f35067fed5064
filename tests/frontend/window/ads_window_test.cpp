// The rewarded ad in the real window under Xvfb: a stage lost from the lobby
// opens the retry offer, its ad button shows the desktop's ad overlay over
// it, and the picture is the overlay's, not the offer's.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

// Passed on to the child process, which needs DISPLAY from it to open its window.
extern char** environ;

namespace {

// Starts the program, waits for it to end and gives its exit code, or -1 when it could not be
// started or was ended by a signal. posix_spawn does not search PATH, so args[0] must be a path to
// the executable.
int RunTo(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<char*> argv;
    // The pointers borrow the strings in `args`, which outlive the call. The list must end in a
    // null pointer, as argv has no length.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to the file, emptied first if it exists; error output still shows
    // among the test's own.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A screenshot as RGB pixels, read once.
struct Picture {
    // Both stay 0 when the PNG can't be loaded, so the size checks in the test fail before a pixel
    // is read.
    int w = 0, h = 0;
    std::vector<std::array<int, 3>> px;
    explicit Picture(const std::string& png) {
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return;
        // One fixed format puts red, green and blue in bytes 0, 1 and 2 of each pixel, whatever
        // format the PNG was decoded to.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        w = s->w;
        h = s->h;
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch and not by w * 4, as a surface may pad its rows.
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) px.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
        }
        SDL_FreeSurface(s);
    }
    // Rows are stored one after another, so in a picture 540 wide the pixel (10, 2) is at index
    // 1090. The caller keeps x and y inside the picture.
    const std::array<int, 3>& At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    // Distinct colours among a sample grid: a blank picture has one.
    size_t Colours() const {
        std::vector<std::array<int, 3>> seen;
        for (int y = 0; y < h; y += 6) {
            for (int x = 0; x < w; x += 6) {
                const auto& c = At(x, y);
                bool found = false;
                for (const auto& s : seen) found = found || s == c;
                if (!found) seen.push_back(c);
                // The linear search gets slower with each new colour, so counting ends at 65, well
                // above what the tests ask for.
                if (seen.size() > 64) return seen.size();
            }
        }
        return seen.size();
    }
};

// Collects the values under `kind` from the program's output, in the order they were printed. The
// output may mix dumps with other lines: with exceptions turned off, a line that is not JSON
// parses to a discarded value and is skipped.
std::vector<nlohmann::json> Dumps(const std::string& path, const std::string& kind) {
    std::ifstream in(path);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains(kind)) out.push_back(j[kind]);
    }
    return out;
}

// Both runs share this script up to the popup dump, with the same seed, so their pictures part
// only through the lines added after it.
const char* kLoss =
    "seed 1\nframes 10\ntap Canvas/MainPanel/StartButton\nwait 1\nset stage 12\nbattle 12\n"
    "frames 120\naim 30\nframes 1\naim off\nframes 900\ndump popup\n";

}  // namespace

TEST(AdsWindowTest, TheRewardedAdOverlayShowsOverTheRetryOffer) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (./test.sh runs the tests under Xvfb)";
    TempDir dir;
    const std::string offerScript = dir.File("offer.script");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the program reads it.
    std::ofstream(offerScript) << kLoss << "frames 30\n";
    const std::string adScript = dir.File("ad.script");
    std::ofstream(adScript) << kLoss
                            << "tap Canvas/PopupRoot/RetryPopup/AdButton\nframes 30\n"
                               "dump ads\ndump scene\n";
    const std::string offerPng = dir.File("offer.png");
    const std::string adPng = dir.File("ad.png");
    // Each run has its own data directory, so nothing the first one saves can change the second.
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File("o"), "--script",
                     offerScript, "--screenshot", offerPng},
                    dir.File("offer.txt")),
              0);
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File("a"), "--script",
                     adScript, "--screenshot", adPng},
                    dir.File("ad.txt")),
              0);

    const auto popups = Dumps(dir.File("ad.txt"), "popup");
    // The script dumps the popup once, so another count means the output was not read as expected.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["type"], "RetryPopup");
    const auto ads = Dumps(dir.File("ad.txt"), "ads");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["rewarded"]["unit"], "Showing");
    EXPECT_EQ(ads[0]["awaitingReward"], true);
    EXPECT_EQ(ads[0]["type"], "Retry");
    const auto scenes = Dumps(dir.File("ad.txt"), "scene");
    ASSERT_EQ(scenes.size(), 1u);
    // The objects may come in any order, so each flag is kept once set and the whole list is
    // walked.
    bool overlay = false, offerBeneath = false;
    for (const auto& o : scenes[0]["objects"]) {
        overlay = overlay || o["path"] == "AdOverlay/Countdown";
        offerBeneath = offerBeneath || o["path"] == "Canvas/PopupRoot/RetryPopup/AdButton";
    }
    EXPECT_TRUE(overlay) << "the overlay is on screen";
    EXPECT_TRUE(offerBeneath) << "the offer stays open beneath it";

    const Picture offer(offerPng), ad(adPng);
    ASSERT_EQ(ad.w, 540);
    ASSERT_EQ(ad.h, 960);
    ASSERT_EQ(offer.w, 540);
    EXPECT_GT(offer.Colours(), 4u) << "the offer's picture is not blank";
    EXPECT_GT(ad.Colours(), 2u) << "the overlay's picture is not blank";
    // The overlay covers the offer: the pictures differ over most of the screen.
    int same = 0, samples = 0;
    // The grid has 68 columns and 120 rows, 8160 samples, so fewer than 2040 may be equal. Some
    // equal points are allowed, as the two pictures can share a colour by chance.
    for (int y = 0; y < 960; y += 8) {
        for (int x = 0; x < 540; x += 8) {
            ++samples;
            if (offer.At(x, y) == ad.At(x, y)) ++same;
        }
    }
    EXPECT_LT(same, samples / 4);
}

// The more-stages popup in the real window under Xvfb at highest stage
// 1,234: a script opens it from the stage list's newest episode and the last
// frame is written as a screenshot. The picture is not blank, the four open
// stages are drawn blue and the six locked ones grey.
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
#include <set>
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

// Given to the child as its whole environment, so the window opens on the test's display.
extern char** environ;

namespace {

// Runs the program to its end with its output in a file; 0 comes back only when it exited normally
// with code 0.
int RunTo(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // Marks the end of the argument list for the child.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The process id is only valid after a successful start.
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The mean colour of a rectangle of a PNG, in top-down pixels.
struct Shot {
    // Owned by this object and freed in its destructor, which is why copying is turned off. It
    // stays null when the PNG can't be loaded, and the pixel methods need it set.
    SDL_Surface* surface = nullptr;
    explicit Shot(const std::string& png) {
        if (SDL_Surface* raw = IMG_Load(png.c_str())) {
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    std::array<int, 3> At(int x, int y) const {
        // The byte offset is y rows of pitch bytes plus x pixels of four bytes.
        const auto* p = static_cast<const uint8_t*>(surface->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(surface->pitch) +
                        static_cast<size_t>(x) * 4;
        return {p[0], p[1], p[2]};
    }
    // The rectangle must lie inside the picture and hold at least one pixel, as the sum is divided
    // by w * h.
    std::array<double, 3> Mean(int x0, int y0, int w, int h) const {
        std::array<double, 3> sum{};
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                for (int k = 0; k < 3; ++k) sum[k] += At(x, y)[k];
        for (double& s : sum) s /= static_cast<double>(w * h);
        return sum;
    }
};

// An object's rect from the last `dump scene` (bottom-up screen pixels).
std::vector<double> RectOf(const std::string& out, const std::string& path) {
    // The output is read again on each call, which is cheap enough for ten buttons. An object that
    // is not in the scene gives an empty vector, so the caller checks the size.
    std::ifstream in(out);
    nlohmann::json scene;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("scene")) scene = j["scene"];
    }
    for (const auto& o : scene["objects"])
        if (o["path"] == path) return o["rect"].get<std::vector<double>>();
    return {};
}

}  // namespace

TEST(MoreStagesWindowTest, AtTwelveThirtyFourFourStagesAreOpenAndSixLocked) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (./test.sh runs the tests under Xvfb)";
    TempDir dir;
    const std::string script = dir.File("more.script");
    // The stage is set before the title is left. The waits after the taps give each popup time to
    // open before the next step, and the cell's path is quoted because it contains a space.
    std::ofstream(script)
        << "set stage 1234\nset jewel 120\nframes 10\ntap Canvas/MainPanel/StartButton\nwait 1\n"
           "tap Canvas/GameUIPanel/TopLeftUI/BattleButton\nwait 0.3\n"
           "tap \"Canvas/PopupRoot/StageSelectPopup/Scroller/Content/Cell "
           "107/ButtonImage/MoreButton\"\nwait 0.5\ndump popup\ndump scene\n";
    const std::string png = dir.File("more.png");
    const std::string out = dir.File("more.txt");
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File("d"), "--script",
                     script, "--screenshot", png},
                    out),
              0);
    Shot shot(png);
    ASSERT_NE(shot.surface, nullptr);
    ASSERT_EQ(shot.surface->w, 540);
    ASSERT_EQ(shot.surface->h, 960);

    // One sample every 6 pixels gives 90 x 160 = 14400 points; a blank picture would leave a
    // single colour in the set.
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < 960; y += 6)
        for (int x = 0; x < 540; x += 6) colours.insert(shot.At(x, y));
    EXPECT_GT(colours.size(), 20u) << "the picture is not blank";

    // Left of the label, inside each button's face.
    auto face = [&](int i) {
        const auto r =
            RectOf(out, "Canvas/PopupRoot/MorePopup/PartStageButton" + std::to_string(i));
        // The lambda returns a value, so it can't use a fatal assertion. The failure is recorded
        // here, and the black returned below only keeps the loop going: black would even pass as
        // grey, but the test has failed by then.
        EXPECT_EQ(r.size(), 4u) << i;
        if (r.size() != 4) return std::array<double, 3>{};
        // A patch a tenth of the button wide and four tenths high, near the left edge. The rect's
        // y runs upwards, so the top row is counted from 960: a rect of {100, 300, 200, 50} gives
        // x 116, top 960 - 350 + 15 = 625 and a patch of 20 x 20.
        const int x = static_cast<int>(r[0] + r[2] * 0.08);
        const int top = static_cast<int>(960 - (r[1] + r[3]) + r[3] * 0.3);
        return shot.Mean(x, top, static_cast<int>(r[2] * 0.1), static_cast<int>(r[3] * 0.4));
    };
    for (int i = 0; i < 10; ++i) {
        const auto c = face(i);
        // Buttons count from 0, so the four open stages are 0 to 3 and the locked ones 4 to 9.
        if (i < 4) {
            // Blue is told from grey by how far the blue channel is above the red. The gap between
            // the limits of 60 and 20 keeps a faint tint from passing as either.
            EXPECT_GT(c[2], c[0] + 60.0) << "stage " << i << " is open: blue";
        } else {
            EXPECT_LT(std::abs(c[2] - c[0]), 20.0) << "stage " << i << " is locked: grey";
        }
    }
}

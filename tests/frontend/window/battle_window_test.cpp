// The battle in the real window under Xvfb: a script plays on the runner's
// frame schedule and gives the same state as headless at the same screen
// size; its last frame is written as a screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

// Handed to the child so that it sees the same DISPLAY as the test.
extern char** environ;

namespace {
// The tests skip without a display instead of failing, since the window can't open there.
bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

// Runs the program with its standard output in `outPath`.
int RunTo(const std::vector<std::string>& args, const std::string& outPath) {
    // Null-terminated pointers into `args`, valid for as long as the caller's strings are.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed start leaves no child to wait for, so this returns before waitpid.
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // An end by a signal has no exit code and counts as -1, so a crash can't pass for the 0 the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives back the path for the command line. The stream is a temporary, so the text is flushed and
// the file closed before this returns.
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.File(name);
    std::ofstream(path) << text;
    return path;
}

// A later dump replaces an earlier one. With no battle dump in the output the result is a null
// value, which has no keys.
nlohmann::json LastBattleDump(const std::string& path) {
    std::ifstream in(path);
    nlohmann::json last;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("battle")) last = j["battle"];
    }
    return last;
}

// Distinct colours in a coarse sample of the picture.
size_t Colours(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    // A picture that can't be loaded counts as having no colours, which fails the tests' lower
    // limits.
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::set<uint32_t> colours;
    for (int y = 0; y < s->h; y += 5) {
        for (int x = 0; x < s->w; x += 5) {
            // The pixel is read as one 32-bit value, so the row length in bytes is divided by 4 to
            // get it in pixels. A 540x960 picture gives 108 x 192 = 20736 samples.
            colours.insert(static_cast<const uint32_t*>(
                s->pixels)[static_cast<size_t>(y) * static_cast<size_t>(s->pitch / 4) +
                           static_cast<size_t>(x)]);
        }
    }
    SDL_FreeSurface(s);
    return colours.size();
}

// The common start of both tests: a fixed seed and set item levels make the battle repeatable, and
// it ends one frame after the aim is set to 70. Each test appends what follows.
const char* kStage10 =
    "seed 7\nset itemLevels[0] 12\nset itemLevels[1] 9\nset itemLevels[2] 7\n"
    "set itemLevels[3] 5\nbattle 10\nframes 150\naim 70\nframes 1\n";
}  // namespace

TEST(BattleWindowTest, WindowAndHeadlessPlayTheSameStage) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display (./test.sh runs the tests under Xvfb)";
    TempDir dir;
    // The aim is let go, then moved from 120 to 110 over two frames and let go again, and the long
    // run of frames after it gives the stage time to be lost.
    const std::string script = Write(
        dir, "stage10.script",
        std::string(kStage10) +
            "aim off\nframes 100\naim 120\nframes 1\naim 110\nframes 1\naim off\nframes 2400\n"
            "dump battle\n");
    const std::string png = dir.File("failed.png");
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File("w"), "--script",
                     script, "--screenshot", png},
                    dir.File("window.txt")),
              0);
    // The headless run gets the same script and the same screen size, but a data directory of its
    // own, so both start from equal state.
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--headless", "--window", "540x960", "--data-dir", dir.File("h"),
                     "--script", script},
                    dir.File("headless.txt")),
              0);
    const auto window = LastBattleDump(dir.File("window.txt"));
    const auto headless = LastBattleDump(dir.File("headless.txt"));
    // Two missing dumps would both be null and compare equal, so a real dump is required first.
    ASSERT_TRUE(window.contains("hash"));
    // The hash alone tells whether the states parted; comparing the whole dumps next shows in
    // which values.
    EXPECT_EQ(window["hash"], headless["hash"]);
    EXPECT_EQ(window, headless);
    // The stage was lost: stage 10 is not the first of its episode and an ad
    // is loaded, so the last frame shows the retry offer.
    EXPECT_EQ(window["popup"], "RetryPopup");
    EXPECT_GT(Colours(png), 20u);
}

TEST(BattleWindowTest, StageTenThirtyFramesAfterItsFirstBall) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display (./test.sh runs the tests under Xvfb)";
    TempDir dir;
    // The shared start already ran one frame with the aim set, so 29 more make the thirty of the
    // test's name.
    const std::string script =
        Write(dir, "stage10.script", std::string(kStage10) + "frames 29\ndump battle\n");
    const std::string png = dir.File("stage10.png");
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File("w"), "--script",
                     script, "--screenshot", png},
                    dir.File("window.txt")),
              0);
    const auto d = LastBattleDump(dir.File("window.txt"));
    // An empty board or no ball in flight would make the colour count below meaningless, so the
    // state is checked as well as the picture.
    EXPECT_FALSE(d["cells"].empty());
    EXPECT_FALSE(d["balls"].empty());
    EXPECT_TRUE(d["player"]["shown"]);
    EXPECT_GT(Colours(png), 40u);
}

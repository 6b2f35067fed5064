// A boss battle in the real window under Xvfb during an air strike, the
// special-weapon VIP offer shown: the last frame is written as a screenshot.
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
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

// POSIX leaves this declaration to the program. It is handed to the child below so that the game
// inherits DISPLAY and finds the same X server.
extern char** environ;

namespace {
// The first argument must be the program's path, since posix_spawn does not search PATH. The
// result is the exit code, or -1 when the program could not start or was ended by a signal.
int RunTo(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<char*> argv;
    // The spawn call wants non-const pointers but does not write through them. They point into
    // args, which outlives the call.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is standard output. The file is opened in the child and emptied first, while
    // standard error still goes where the test's own does.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // Blocks until the child ends, so the output file is complete when the caller reads it.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json LastDump(const std::string& path, const char* what) {
    std::ifstream in(path);
    nlohmann::json last;
    for (std::string line; std::getline(in, line);) {
        // The false turns exceptions off: a line of ordinary output comes back as discarded and is
        // skipped instead of ending the test.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains(what)) last = j[what];
    }
    return last;
}

// Distinct colours in a coarse sample of the picture.
size_t Colours(const std::string& png) {
    // An unreadable picture counts as zero colours, which fails the caller's minimum.
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::set<uint32_t> colours;
    for (int y = 0; y < s->h; y += 5) {
        for (int x = 0; x < s->w; x += 5) {
            // The pitch is the row length in bytes and may include padding, so a quarter of it,
            // not the width, is the step from row to row in 32-bit pixels.
            colours.insert(static_cast<const uint32_t*>(
                s->pixels)[static_cast<size_t>(y) * static_cast<size_t>(s->pitch / 4) +
                           static_cast<size_t>(x)]);
        }
    }
    SDL_FreeSurface(s);
    return colours.size();
}
}  // namespace

TEST(WeaponsWindowTest, ABossBattleDuringAnAirStrikeWithTheWeaponVipOffer) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display (./test.sh runs the tests under Xvfb)";
    TempDir dir;
    const std::string script = dir.File("air_strike.script");
    // The stream is a temporary that closes at the end of this statement, so the script is on disk
    // before the game is started.
    std::ofstream(script) << "seed 3\nset jewel 500\nset isStarterPackPurchased true\n"
                             "set stageVipPurchased true\nset stage 500\n"
                             "set itemLevels[0] 14\nset itemLevels[1] 12\nbattle 1000010\n"
                             "frames 240\ntap StrengthenButton\nwait 1.2\ntap BombButton\n"
                             "wait 3.5\ndump controls\n";
    const std::string png = dir.File("air_strike.png");
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File("w"), "--script",
                     script, "--screenshot", png},
                    dir.File("window.txt")),
              0);
    const nlohmann::json c = LastDump(dir.File("window.txt"), "controls");
    // Without a controls dump c is null, and the lookups below need an object.
    ASSERT_TRUE(c.is_object());
    EXPECT_TRUE(c["flags"]["isDuringAirStrike"]);
    EXPECT_TRUE(c["flags"]["isStrengthen"]);
    EXPECT_TRUE(c["specialWeaponVipRoot"]);
    EXPECT_EQ(c["BombButton"]["priceText"]["text"], "20");
    // The 5-pixel grid takes 108 by 192 points of a 540x960 picture, and more than 40 colours must
    // turn up among them.
    EXPECT_GT(Colours(png), 40u) << "the screenshot is blank";
}

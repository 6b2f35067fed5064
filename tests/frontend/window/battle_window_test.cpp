// The battle in the real window under Xvfb: a script plays on the runner's
// frame schedule and gives the same state as headless at the same screen
// size; its last frame is written as a screenshot.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/testing/temp_dir.h"
#include "window_run.h"

namespace {
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.File(name);
    std::ofstream(path) << text;
    return path;
}

const char* kStage10 =
    "seed 7\nset itemLevels[0] 12\nset itemLevels[1] 9\nset itemLevels[2] 7\n"
    "set itemLevels[3] 5\nbattle 10\nframes 150\naim 70\nframes 1\n";
}  // namespace

TEST(BattleWindowTest, WindowAndHeadlessPlayTheSameStage) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    const std::string script = Write(
        dir, "stage10.script",
        std::string(kStage10) +
            "aim off\nframes 100\naim 120\nframes 1\naim 110\nframes 1\naim off\nframes 2400\n"
            "dump battle\n");
    const std::string png = dir.File("failed.png");
    ASSERT_EQ(RunInWindow(dir.File("w"), script, png, dir.File("window.txt")), 0);
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--headless", "--window", "540x960", "--data-dir", dir.File("h"),
                     "--script", script},
                    dir.File("headless.txt")),
              0);
    const auto window = LastDump(dir.File("window.txt"), "battle");
    const auto headless = LastDump(dir.File("headless.txt"), "battle");
    ASSERT_TRUE(window.contains("hash"));
    EXPECT_EQ(window["hash"], headless["hash"]);
    EXPECT_EQ(window, headless);
    // The stage was lost: stage 10 is not the first of its episode and an ad
    // is loaded, so the last frame shows the retry offer.
    EXPECT_EQ(window["popup"], "RetryPopup");
    const Picture picture(png);
    ASSERT_TRUE(picture.loaded());
    EXPECT_GT(picture.Colours(5), 20u);
}

TEST(BattleWindowTest, StageTenThirtyFramesAfterItsFirstBall) {
    if (!HaveDisplay()) GTEST_SKIP() << kNoDisplay;
    TempDir dir;
    const std::string script =
        Write(dir, "stage10.script", std::string(kStage10) + "frames 29\ndump battle\n");
    const std::string png = dir.File("stage10.png");
    ASSERT_EQ(RunInWindow(dir.File("w"), script, png, dir.File("window.txt")), 0);
    const auto d = LastDump(dir.File("window.txt"), "battle");
    EXPECT_FALSE(d["cells"].empty());
    EXPECT_FALSE(d["balls"].empty());
    EXPECT_TRUE(d["player"]["shown"]);
    const Picture picture(png);
    ASSERT_TRUE(picture.loaded());
    EXPECT_GT(picture.Colours(5), 40u);
}

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/script_runner.h"
#include "platform/testing/harness.h"

TEST(ScriptRunnerTest, FramesWaitAndDumpEngine) {
    Harness h;
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    std::istringstream script("# a comment\nframes 30\nwait 0.5   # half a second\nutc 2000000000\ndump engine\n");
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["engine"]["frameCount"], 60);
    EXPECT_DOUBLE_EQ(j["engine"]["unscaledTime"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(j["engine"]["utc"].get<double>(), 2000000000.0);
}

TEST(ScriptRunnerTest, BadLinesAreReportedWithTheirNumber) {
    const char* bad[] = {
        "bogus", "frames", "frames -1", "frames 1.5", "frames x", "wait", "wait abc", "utc", "seed 1.2",
        "pause maybe", "focus", "quit now", "dump", "dump nothing",
    };
    for (const char* line : bad) {
        Harness h;
        std::ostringstream out, err;
        ScriptRunner runner(h.engine(), h.clock(), out);
        std::istringstream script(std::string("frames 1\n") + line + "\nframes 5\n");
        EXPECT_FALSE(runner.Run(script, err)) << line;
        EXPECT_NE(err.str().find("line 2:"), std::string::npos) << line << ": " << err.str();
        EXPECT_EQ(h.engine().frameCount(), 1u) << "the run stops at the bad line: " << line;
    }
}

TEST(ScriptRunnerTest, QuitStopsTheScript) {
    Harness h;
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    std::istringstream script("frames 2\nquit\nframes 10\n");
    EXPECT_TRUE(runner.Run(script, err));
    EXPECT_TRUE(runner.quit());
    EXPECT_EQ(h.engine().frameCount(), 2u);
}

TEST(OptionsTest, ParsesAndRefuses) {
    std::string error;
    auto o = ParseOptions({"--headless", "--script", "a.txt", "--window", "720x1280", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scriptPath, "a.txt");
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    for (auto bad : std::vector<std::vector<std::string>>{
             {"--window", "720"}, {"--window", "0x0"}, {"--script"}, {"--frames", "0"}, {"--what"}}) {
        EXPECT_FALSE(ParseOptions(bad, error)) << bad[0];
    }
}

#include "app/game_app.h"
#include "model/game_data_manager.h"

TEST(ScriptRunnerTest, SetAndDumpThePlayerState) {
    Harness h;
    GameDataManager::ResetForTests();
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    GameApp app(h.engine(), h.dataDir(), AppOptions{});
    app.AddScriptCommands(runner);
    std::istringstream script("set coin 123456789012\nset itemLevels[3] 7\ndump state\n");
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["state"]["coin"].get<int64_t>(), 123456789012LL);
    EXPECT_EQ(j["state"]["itemLevels"][3], 7);
    for (const char* bad : {"set nosuchfield 1", "set coin abc", "set itemLevels[99] 1", "set itemLevels[x] 1",
                            "set coin"}) {
        std::ostringstream o, e;
        ScriptRunner r(h.engine(), h.clock(), o);
        app.AddScriptCommands(r);
        std::istringstream s(std::string("frames 1\n") + bad + "\n");
        EXPECT_FALSE(r.Run(s, e)) << bad;
        EXPECT_NE(e.str().find("line 2:"), std::string::npos) << bad;
    }
    GameDataManager::ResetForTests();
}

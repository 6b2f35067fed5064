// `abort` ends a run as a crash would: the script stops, no quit is sent and
// nothing more is saved; what completed frames committed is found by the
// next run, what the aborted frame wrote is not.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless_main.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "platform/core/process_state.h"
#include "platform/testing/harness.h"
#include "platform/testing/temp_dir.h"

namespace {

// Plays a script on the data folder; the dumps of `dump state`, in order.
std::vector<nlohmann::json> Play(const std::string& text, const std::string& data, int& status) {
    TempDir scripts;
    const std::string path = scripts.path() + "/run.script";
    std::ofstream(path) << text;
    ProcessState::ResetAll();
    AppOptions options;
    options.headless = true;
    options.scriptPath = path;
    std::ostringstream out, err;
    status = RunHeadless(options, data, out, err);
    ProcessState::ResetAll();
    std::vector<nlohmann::json> states;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.is_object() && j.contains("state")) states.push_back(j["state"]);
    }
    return states;
}

TEST(AbortTest, TheScriptStopsThere) {
    Harness h;
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    std::istringstream script("frames 3\nabort\nframes 5\ndump engine\n");
    EXPECT_TRUE(runner.Run(script, err)) << err.str();
    EXPECT_TRUE(runner.aborted());
    EXPECT_EQ(h.engine().frameCount(), 3u);
    EXPECT_EQ(out.str(), "");
    std::istringstream extra("abort now\n");
    ScriptRunner other(h.engine(), h.clock(), out);
    EXPECT_FALSE(other.Run(extra, err));
}

// What a frame committed survives the abort; the write of the frame in
// progress and everything the quit would save are lost. After a quit the
// same write is kept.
TEST(AbortTest, OnlyCommittedFramesSurvive) {
    struct Case {
        const char* end;
        bool jewelKept;
    };
    for (const Case& c : {Case{"abort", false}, Case{"quit", true}}) {
        SCOPED_TRACE(c.end);
        TempDir data;
        int status = -1;
        const std::vector<nlohmann::json> before =
            Play(std::string("frames 10\nset coin 777\nframes 1\ndump state\nset jewel 55\n") +
                     c.end + "\nset coin 1\nframes 1\n",
                 data.path(), status);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(before.size(), 1u);
        ASSERT_NE(before[0]["jewel"], 55);
        const std::vector<nlohmann::json> states =
            Play("frames 10\ndump state\n", data.path(), status);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0]["coin"], 777);
        EXPECT_EQ(states[0]["jewel"], c.jewelKept ? nlohmann::json(55) : before[0]["jewel"]);
    }
}

}  // namespace

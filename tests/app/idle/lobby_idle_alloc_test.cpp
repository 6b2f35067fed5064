// Idle frames of the assembled game allocate nothing: the title and the
// lobby with its board, once the shutter has come to rest, with the store's
// per-frame save and commit running.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "platform/core/process_state.h"
#include "platform/testing/harness.h"
#include "platform/ui/screen.h"
#include "support/counting_new.h"

namespace {

// Guards the test below: a counter that saw nothing would report zero there too, and the idle
// check would pass without proving anything.
TEST(LobbyIdleFrames, TheCounterSeesAllocations) {
    Counting counting;
    auto* p = new int(3);
    delete p;
    EXPECT_GE(counting.count(), 1);
}

TEST(LobbyIdleFrames, TitleAndLobbyAllocateNothingWhenIdle) {
    ProcessState::ResetAll();
    Screen::ResetForTests();
    {
        Harness h;
        AppOptions options;
        options.headless = true;
        GameApp app(h.engine(), h.dataDir(), options);
        app.Build();
        std::ostringstream out, err;
        ScriptRunner runner(h.engine(), h.clock(), out);
        app.AddScriptCommands(runner);
        auto run = [&](const std::string& lines) {
            std::istringstream in(lines);
            return runner.Run(in, err);
        };
        // Start-up work may allocate, so these frames run before any counting begins.
        ASSERT_TRUE(run("frames 20")) << err.str();
        {
            Counting counting;
            // Stepped directly, because the run helper builds a string stream for its lines and
            // would add its own allocations to the count.
            runner.StepFrames(30);
            EXPECT_EQ(counting.count(), 0) << "title";
        }
        ASSERT_TRUE(run("tap Canvas/MainPanel/StartButton\nwait 1.5")) << err.str();
        // Shows that the tap really reached the lobby and that the board holds an item; otherwise
        // the second count could be measuring the wrong screen.
        ASSERT_NE(h.scene().Find("Canvas/GameBoardPanel/Sheet/Cell2/Item"), nullptr);
        {
            Counting counting;
            runner.StepFrames(60);
            EXPECT_EQ(counting.count(), 0) << "lobby";
        }
        h.engine().SendApplicationQuit();
    }
    ProcessState::ResetAll();
    Screen::ResetForTests();
}

}  // namespace

// A run that keeps moving pieces is killed with SIGKILL at random moments:
// each next start finds the last board the run printed or the one after it,
// and the store is never found damaged.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/temp_dir.h"
#include "support/spawn.h"

namespace {

constexpr int kSteps = 4000;

// The board a step leaves: step s puts rank s % 20 + 1 in cell s % 49.
std::vector<int> BoardAfter(int steps, std::vector<int> board) {
    for (int s = 0; s < steps; ++s) board[static_cast<size_t>(s % 49)] = s % 20 + 1;
    return board;
}

// The itemLevels of every complete `dump board` line.
std::vector<std::vector<int>> PrintedBoards(const std::string& path) {
    std::vector<std::vector<int>> boards;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("board")) continue;  // the line the kill cut
        boards.push_back(j["board"]["itemLevels"].get<std::vector<int>>());
    }
    return boards;
}

bool Damaged(const std::string& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find("damaged") != std::string::npos) return true;
    return false;
}

TEST(KillTest, EachStartFindsTheLastPrintedBoardOrTheNext) {
    TempDir dir;
    const std::string data = dir.File("data");
    {
        std::ofstream script(dir.File("move.script"));
        for (int s = 0; s < kSteps; ++s) {
            script << "set itemLevels[" << s % 49 << "] " << s % 20 + 1 << "\nframes 1\n"
                   << "dump board\n";
        }
    }
    { std::ofstream(dir.File("look.script")) << "dump board\n"; }
    std::mt19937 rng(20261226);
    std::uniform_int_distribution<int> delayMs(30, 900);
    int killedMidRun = 0;  // rounds whose kill came after some boards were printed
    std::vector<int> start(49, 0);
    start[2] = start[4] = 1;  // a new player's board
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string out = dir.File("move.out");
        const pid_t pid = SpawnProgram(
            {TREVANTA_EXE, "--headless", "--data-dir", data, "--script", dir.File("move.script")},
            out, "/dev/null");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        const std::vector<std::vector<int>> printed = PrintedBoards(out);
        // Before the first print the run may have got no further than its
        // first step; after a print, the step that followed may have landed.
        const std::vector<int> last = printed.empty() ? start : printed.back();
        const int done = static_cast<int>(printed.size());
        killedMidRun += done > 0 && done < kSteps;
        const std::vector<int> next = BoardAfter(done + 1, start);

        const std::string lookOut = dir.File("look.out");
        ASSERT_EQ(RunProgram({TREVANTA_EXE, "--headless", "--data-dir", data, "--script",
                              dir.File("look.script")},
                             lookOut, "/dev/null"),
                  0);
        const std::vector<std::vector<int>> found = PrintedBoards(lookOut);
        ASSERT_EQ(found.size(), 1u);
        const bool isLast = found[0] == (printed.empty() ? start : last);
        const bool isNext = found[0] == next;
        EXPECT_TRUE(isLast || isNext) << "after " << done << " printed boards";
        EXPECT_FALSE(Damaged(data));
        // The next round moves pieces from the board this start found.
        start = found[0];
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(killedMidRun, 0) << "no kill landed while pieces were moving";
}

}  // namespace

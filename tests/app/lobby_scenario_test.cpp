// The lobby's scenario scripts of tests/scenarios/lobby, each played by the
// headless runner as `trevanta --headless --script` plays it; X.next.script,
// when there is one, is the next start on the same data folder. A script
// states what its dumps hold:
//   #expect KIND N /json/pointer VALUE   the N-th `dump KIND` (from 0) holds VALUE
//   #expect-none KIND N                  the run ended before an N-th `dump KIND`

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_main.h"
#include "app/options.h"
#include "platform/core/process_state.h"
#include "platform/testing/temp_dir.h"

namespace {
const std::filesystem::path kLobbyScenarios =
    std::filesystem::path(TREVANTA_DATA_DIR) / ".." / "tests" / "scenarios" / "lobby";

std::vector<std::string> LobbyScenarioNames() {
    std::vector<std::string> names;
    if (!std::filesystem::exists(kLobbyScenarios)) return names;
    for (const auto& e : std::filesystem::directory_iterator(kLobbyScenarios)) {
        const std::string file = e.path().filename().string();
        if (e.path().extension() == ".script" && file.find(".next.") == std::string::npos)
            names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs one script on `data`; checks its expectations; returns the checks made.
int PlayAndCheck(const std::filesystem::path& path, const std::string& data) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    ProcessState::ResetAll();
    AppOptions options;
    options.headless = true;
    options.scriptPath = path.string();
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(options, data, out, err), 0) << err.str();
    ProcessState::ResetAll();

    std::map<std::string, std::vector<nlohmann::json>> dumps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || j.size() != 1) continue;
        dumps[j.begin().key()].push_back(j.begin().value());
    }
    int checks = 0;
    std::istringstream script(text.str());
    int lineNo = 0;
    for (std::string line; std::getline(script, line);) {
        ++lineNo;
        std::istringstream in(line);
        std::string tag, kind;
        size_t n = 0;
        in >> tag >> kind >> n;
        if (tag == "#expect-none") {
            EXPECT_LE(dumps[kind].size(), n) << path.filename() << ":" << lineNo;
            ++checks;
        } else if (tag == "#expect") {
            std::string pointer, value;
            in >> pointer;
            std::getline(in >> std::ws, value);
            ++checks;
            if (dumps[kind].size() <= n) {
                ADD_FAILURE() << path.filename() << ":" << lineNo << ": no dump " << kind << " "
                              << n;
                continue;
            }
            const nlohmann::json& d = dumps[kind][n];
            const nlohmann::json::json_pointer p(pointer);
            if (!d.contains(p)) {
                ADD_FAILURE() << path.filename() << ":" << lineNo << ": nothing at " << pointer;
                continue;
            }
            EXPECT_EQ(d[p], nlohmann::json::parse(value))
                << path.filename() << ":" << lineNo << " " << pointer;
        }
    }
    return checks;
}
}  // namespace

class LobbyScenarioTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LobbyScenarioTest, Plays) {
    TempDir data;
    int checks = PlayAndCheck(kLobbyScenarios / (GetParam() + ".script"), data.path());
    const auto next = kLobbyScenarios / (GetParam() + ".next.script");
    if (std::filesystem::exists(next)) checks += PlayAndCheck(next, data.path());
    EXPECT_GT(checks, 0) << "a scenario states what it expects";
}

INSTANTIATE_TEST_SUITE_P(Lobby, LobbyScenarioTest, ::testing::ValuesIn(LobbyScenarioNames()));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LobbyScenarioTest);

// The scenario scripts of tests/scenarios, each played through the script
// runner on the whole headless game. A script states what its dumps must
// hold:
//   #expect N /json/pointer VALUE   the N-th dump (from 0; battle or controls)
//                                   holds VALUE there
//   #expect-size N /pointer SIZE    an array of that size
//   #fails LINE                     the run stops with an error at that line

#include <filesystem>
#include <fstream>

#include "battle_test_support.h"

namespace {
const std::filesystem::path kScenarios =
    std::filesystem::path(TREVANTA_DATA_DIR) / ".." / "tests" / "scenarios";

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(kScenarios))
        if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

class ScenarioScriptTest : public BattleAppTest,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(ScenarioScriptTest, Plays) {
    std::ifstream file(kScenarios / (GetParam() + ".script"));
    ASSERT_TRUE(file) << GetParam();
    std::stringstream text;
    text << file.rdbuf();
    out.str("");
    const bool ok = Run(text.str());
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.contains("battle")) dumps.push_back(j["battle"]);
        if (j.contains("controls")) dumps.push_back(j["controls"]);
    }
    int checks = 0;
    std::istringstream script(text.str());
    bool expectFailure = false;
    for (std::string line; std::getline(script, line);) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "#fails") {
            int at = 0;
            in >> at;
            expectFailure = true;
            EXPECT_FALSE(ok);
            EXPECT_NE(err.str().find("line " + std::to_string(at) + ":"), std::string::npos)
                << err.str();
            ++checks;
        } else if (tag == "#expect" || tag == "#expect-size") {
            size_t n = 0;
            std::string pointer, value;
            in >> n >> pointer;
            std::getline(in >> std::ws, value);
            ASSERT_LT(n, dumps.size()) << line;
            const nlohmann::json& at = dumps[n].at(nlohmann::json::json_pointer(pointer));
            if (tag == "#expect") {
                EXPECT_EQ(at, nlohmann::json::parse(value)) << GetParam() << ": " << line;
            } else {
                EXPECT_EQ(at.size(), std::stoul(value)) << GetParam() << ": " << line;
            }
            ++checks;
        }
    }
    if (!expectFailure) {
        EXPECT_TRUE(ok) << err.str();
    }
    EXPECT_GT(checks, 0) << "a scenario states what it shows";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioScriptTest, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

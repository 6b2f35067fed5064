// --locale and --utc, and what the headless run makes of them.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless_main.h"
#include "app/options.h"
#include "platform/core/process_state.h"
#include "platform/testing/temp_dir.h"

namespace {

TEST(LaunchOptionsTest, LocaleAndUtcParseAndBadValuesAreRefused) {
    std::string error;
    auto o =
        ParseOptions({"--headless", "--locale", "ko_KR.UTF-8", "--utc", "1767225600.5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->locale, "ko_KR.UTF-8");
    EXPECT_TRUE(o->utcGiven);
    EXPECT_DOUBLE_EQ(o->utc, 1767225600.5);
    // Only the first entry names its type; the compiler deduces the list's element type from it
    // and converts the other braced entries.
    for (auto bad : {std::vector<std::string>{"--utc", "soon"},
                     {"--utc", "-1"},
                     {"--utc", "1e300"},
                     {"--utc"},
                     {"--locale"},
                     {"--locale", ""}}) {
        // Emptied for each case, so a message left by the previous refusal cannot satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(ParseOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty()) << bad[0];
    }
}

TEST(LaunchOptionsTest, BattleTakesAKnownOperationOrNone) {
    std::string error;
    // A stage may stand alone, and an empty operation after the colon, as in "7:", is accepted
    // too.
    for (const char* good : {"10", "500:Ftx", "3:DiamondSupply", "7:"}) {
        auto o = ParseOptions({"--battle", good}, error);
        ASSERT_TRUE(o) << good << ": " << error;
    }
    auto o = ParseOptions({"--battle", "500:Ftx"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->battleStage, 500);
    EXPECT_EQ(o->battleOperation, "Ftx");
    // An unknown operation is refused at the start, as a bad stage is, rather
    // than logged later while the game goes on in the lobby.
    for (const char* bad : {"1:Nope", "1:ftx", "0", "x:Ftx", ":Ftx"}) {
        error.clear();
        EXPECT_FALSE(ParseOptions({"--battle", bad}, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Runs a script headless with these options; the printed lines.
std::vector<nlohmann::json> RunLines(const std::vector<std::string>& extra,
                                     const std::string& script) {
    // Reset on both sides of the run, so cases in one loop do not inherit each other's language or
    // preferences.
    ProcessState::ResetAll();
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the run opens it.
    std::ofstream(dir.File("s.script")) << script;
    std::vector<std::string> args = {"--headless", "--script", dir.File("s.script")};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto options = ParseOptions(args, error);
    EXPECT_TRUE(options) << error;
    std::ostringstream out, err;
    // The data folder lies in this call's own temporary directory, so every call starts as a new
    // player.
    EXPECT_EQ(RunHeadless(*options, dir.File("data"), out, err), 0) << err.str();
    ProcessState::ResetAll();
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    // Parsing throws on a line that is not JSON, so stray output fails the test instead of being
    // skipped.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(LaunchOptionsTest, TheSystemLanguageChoosesANewPlayersTables) {
    // Language and insignia are chosen separately: es_ES gives ES texts but the US insignia, while
    // ko_KR gives KR for both. No locale and "C" both end at EN and US.
    const struct {
        std::vector<std::string> extra;
        const char* language;
        const char* insignia;
    } cases[] = {
        {{}, "EN", "US"},
        {{"--locale", "ko_KR.UTF-8"}, "KR", "KR"},
        {{"--locale", "es_ES"}, "ES", "US"},
        {{"--locale", "zh_TW"}, "TW", "TW"},
        {{"--locale", "C"}, "EN", "US"},
    };
    for (const auto& c : cases) {
        const auto lines = RunLines(c.extra, "text UPDATE_CHECK\ndump prefs\n");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["text"]["language"].get<std::string>(), c.language);
        EXPECT_EQ(lines[0]["text"]["insignia"].get<std::string>(), c.insignia);
        // The choice must also be stored, not just be in use for this run.
        const auto& values = lines[1]["prefs"]["values"];
        EXPECT_EQ(values["COUNTRY"]["type"], "string");
        EXPECT_EQ(values["COUNTRY"]["value"].get<std::string>(), c.language);
        EXPECT_EQ(values["INSIGNIA_TYPE"]["value"].get<std::string>(), c.insignia);
    }
}

TEST(LaunchOptionsTest, TheClockStartsAtUtcBeforeTheStartStepStampsIt) {
    const auto lines = RunLines({"--utc", "1800000000"}, "dump engine\ndump prefs\n");
    ASSERT_EQ(lines.size(), 2u);
    // The script asks for no frames, so the clock still reads exactly the given start.
    EXPECT_DOUBLE_EQ(lines[0]["engine"]["utc"].get<double>(), 1800000000.0);
    const auto& tick = lines[1]["prefs"]["values"]["LAST_ADS_TICK"];
    EXPECT_EQ(tick["type"], "int");
    // The stamp is whole seconds in an int preference; 1800000000 still fits below the 32-bit
    // limit of 2147483647.
    EXPECT_EQ(tick["value"], 1800000000);
    // The launch frame committed everything it wrote.
    EXPECT_EQ(lines[1]["prefs"]["pending"], nlohmann::json::array());
}

}  // namespace

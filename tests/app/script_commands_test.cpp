/*
 * Checks the command table that ScriptRunner works from. Two tests register the assembled game's
 * commands through GameApp::AddScriptCommands: one compares the registered names with those parsed
 * out of the README, the other feeds in wrong lines and compares the exact error texts. The last
 * test adds a command and a dump of its own straight to runner.commands(), without a GameApp, and
 * runs them from a script.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "platform/testing/harness.h"

namespace {
// The first words of the backticked entries in the first column of the
// README's command table ("dump X" for dumps).
std::set<std::string> ReadmeCommands() {
    std::ifstream in(std::filesystem::path(TREVANTA_DATA_DIR).parent_path() / "README.md");
    std::set<std::string> out;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        // Rows count only after this header; the separator row below it holds no backticks and so
        // adds no name.
        if (line.rfind("| command |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The first line that does not start with a bar ends the table, so later tables are not
        // read.
        if (line.rfind("|", 0) != 0) break;
        size_t bar = 1;  // the column ends at the first bar not escaped ("on\\|off")
        while ((bar = line.find('|', bar)) != std::string::npos && line[bar - 1] == '\\') ++bar;
        const std::string first = line.substr(1, bar - 1);
        // Each step skips past the closing backtick to the next opening one, so a cell with `a X`,
        // `b` yields a and b.
        for (size_t open = first.find('`'); open != std::string::npos;
             open = first.find('`', first.find('`', open + 1) + 1)) {
            const size_t close = first.find('`', open + 1);
            // An unpaired backtick must end the loop here: in the loop's step npos + 1 would wrap
            // to 0 and start over at the first one.
            if (close == std::string::npos) break;
            std::istringstream words(first.substr(open + 1, close - open - 1));
            std::string name, what;
            words >> name;
            if (name == "dump" && words >> what) name += " " + what;
            out.insert(name);
        }
    }
    return out;
}
}  // namespace

// Every command the assembled runner knows is in the README's table, and the
// table lists none it does not know.
TEST(ScriptCommandsTest, TheReadmeTableListsEveryRegisteredCommand) {
    Harness h;
    std::ostringstream out;
    ScriptRunner runner(h.engine(), h.clock(), out);
    GameApp app(h.engine(), h.dataDir(), AppOptions{});
    app.AddScriptCommands(runner);
    std::set<std::string> registered;
    for (const std::string& name : runner.commands().Names()) {
        // The table lists each dump as its own "dump X" entry, so the bare name is left out and
        // the dump names are added below with that prefix.
        if (name != "dump") registered.insert(name);
    }
    for (const std::string& what : runner.commands().DumpNames()) registered.insert("dump " + what);
    const std::set<std::string> readme = ReadmeCommands();
    ASSERT_FALSE(readme.empty()) << "no command table in README.md";
    // Both directions are checked name by name, so a failure says which command is lacking and on
    // which side.
    for (const std::string& name : registered)
        EXPECT_TRUE(readme.count(name)) << name << " is missing from the README's command table";
    for (const std::string& name : readme)
        EXPECT_TRUE(registered.count(name)) << name << " is in the README but not registered";
}

// The table's usage is what a wrong line is told.
TEST(ScriptCommandsTest, AWrongLineIsToldTheUsageFromTheTable) {
    Harness h;
    std::ostringstream out;
    ScriptRunner runner(h.engine(), h.clock(), out);
    GameApp app(h.engine(), h.dataDir(), AppOptions{});
    app.AddScriptCommands(runner);
    const std::pair<const char*, const char*> cases[] = {
        {"frames", "frames takes a whole number of frames"},
        {"frames x", "frames takes a whole number of frames"},
        {"quit now", "quit takes no arguments"},
        {"swipe 1 2 3", "swipe takes X1 Y1 X2 Y2"},
        {"swipe 1 2 3 x", "swipe takes X1 Y1 X2 Y2"},
        {"key front", "key takes back"},
        {"press 1", "press takes X Y (screen pixels)"},
        {"dump nothing", "nothing to dump called nothing"},
        {"bogus 1", "unknown command 'bogus'"},
    };
    for (const auto& [line, message] : cases) {
        std::string error;
        EXPECT_FALSE(runner.RunLine(line, 1, error)) << line;
        EXPECT_EQ(error, message) << line;
    }
}

// A subsystem adds its rows and dumps through the same table.
TEST(ScriptCommandsTest, ASubsystemAddsItsOwnRowsAndDumps) {
    Harness h;
    std::ostringstream out;
    ScriptRunner runner(h.engine(), h.clock(), out);
    int calls = 0;
    // The handler returns false without touching the error text, and the runner then builds "poke
    // takes a count" from the name and the usage given here.
    runner.commands().Add("poke", "a count", 1, [&](const ScriptCommands::Args& a, std::string&) {
        long long n = 0;
        if (!ScriptCommands::ParseInt(a[0], n)) return false;
        calls += static_cast<int>(n);
        return true;
    });
    // The dump is computed when its line runs, not when it is added, so it sees 2 + 3 = 5.
    runner.commands().AddDump("pokes", [&] { return nlohmann::json{{"calls", calls}}; });
    std::istringstream script("poke 2\npoke 3\ndump pokes\n");
    std::ostringstream err;
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    EXPECT_EQ(out.str(), "{\"pokes\":{\"calls\":5}}\n");
    std::string error;
    EXPECT_FALSE(runner.RunLine("poke x", 1, error));
    EXPECT_EQ(error, "poke takes a count");
}

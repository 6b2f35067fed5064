/*
 * Plays short scripts through ScriptRunner on a test engine and checks the frames run, the JSON
 * printed and the errors reported. A bare runner already knows lines such as frames, wait, utc,
 * quit and dump engine; the player state, text and tap commands are there only after
 * GameApp::AddScriptCommands or AddPlayerStateCommands has added them. Since the player state, the
 * language and the resource root are static, some tests reset them around their work. One test
 * covers ParseOptions instead of the runner.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "app/script_commands.h"
#include "platform/testing/harness.h"

TEST(ScriptRunnerTest, FramesWaitAndDumpEngine) {
    Harness h;
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    std::istringstream script(
        "# a comment\nframes 30\nwait 0.5   # half a second\nutc 2000000000\ndump engine\n");
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    auto j = nlohmann::json::parse(out.str());
    // 30 frames plus half a second make 60 frames and one second, so each frame lasts 1/60 second.
    // The utc line runs no frame, which leaves the dumped time exactly as it was set.
    EXPECT_EQ(j["engine"]["frameCount"], 60);
    EXPECT_DOUBLE_EQ(j["engine"]["unscaledTime"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(j["engine"]["utc"].get<double>(), 2000000000.0);
}

TEST(ScriptRunnerTest, BadLinesAreReportedWithTheirNumber) {
    const char* bad[] = {
        "bogus",
        "frames",
        "frames -1",
        "frames 1.5",
        "frames x",
        "wait",
        "wait abc",
        "utc",
        "seed 1.2",
        "pause maybe",
        "focus",
        "quit now",
        "dump",
        "dump nothing",
        // past what a calendar date can be (the clock's conversion would overflow)
        "utc 1e300",
        "utc -1e19",
        "utc 253402300800",
    };
    // The bad line stands between two good ones: a frame count of 1 shows that the line before it
    // ran and the one after it did not.
    for (const char* line : bad) {
        Harness h;
        std::ostringstream out, err;
        ScriptRunner runner(h.engine(), h.clock(), out);
        std::istringstream script(std::string("frames 1\n") + line + "\nframes 5\n");
        EXPECT_FALSE(runner.Run(script, err)) << line;
        EXPECT_NE(err.str().find("line 2:"), std::string::npos) << line << ": " << err.str();
        EXPECT_EQ(h.engine().frameCount(), 1u) << "the run stops at the bad line: " << line;
    }
    // The first and the last second of years 1 to 9999 are fine.
    for (const char* line : {"utc -62135596800", "utc 253402300799.5"}) {
        Harness h;
        std::ostringstream out, err;
        ScriptRunner runner(h.engine(), h.clock(), out);
        // There is no newline at the end here; a last line without one is run as well.
        std::istringstream script(line);
        EXPECT_TRUE(runner.Run(script, err)) << line << ": " << err.str();
    }
}

TEST(ScriptRunnerTest, QuitStopsTheScript) {
    Harness h;
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    std::istringstream script("frames 2\nquit\nframes 10\n");
    // Quitting is a success, not an error: Run returns true, quit() tells that the script was cut
    // short, and the last 10 frames never run.
    EXPECT_TRUE(runner.Run(script, err));
    EXPECT_TRUE(runner.quit());
    EXPECT_EQ(h.engine().frameCount(), 2u);
}

TEST(OptionsTest, ParsesAndRefuses) {
    std::string error;
    auto o = ParseOptions(
        {"--headless", "--script", "a.txt", "--window", "720x1280", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scriptPath, "a.txt");
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    // These refuse a size without a height, a size of zero, an option without its value, a count
    // of zero and an unknown option.
    for (auto bad : std::vector<std::vector<std::string>>{{"--window", "720"},
                                                          {"--window", "0x0"},
                                                          {"--script"},
                                                          {"--frames", "0"},
                                                          {"--what"}}) {
        EXPECT_FALSE(ParseOptions(bad, error)) << bad[0];
    }
}

#include "app/game_app.h"
#include "model/game_data_manager.h"

TEST(ScriptRunnerTest, SetAndDumpThePlayerState) {
    Harness h;
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    GameApp app(h.engine(), h.dataDir(), AppOptions{});
    app.AddScriptCommands(runner);
    std::istringstream script("set coin 123456789012\nset itemLevels[3] 7\ndump state\n");
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    auto j = nlohmann::json::parse(out.str());
    // The value is past what 32 bits hold, so this also shows that coins are parsed, stored and
    // printed as 64-bit numbers.
    EXPECT_EQ(j["state"]["coin"].get<int64_t>(), 123456789012LL);
    EXPECT_EQ(j["state"]["itemLevels"][3], 7);
    // An unknown field, a value that is no number, an index out of range, an index that is no
    // number and a lacking value each fail the line.
    for (const char* bad : {"set nosuchfield 1", "set coin abc", "set itemLevels[99] 1",
                            "set itemLevels[x] 1", "set coin"}) {
        std::ostringstream o, e;
        ScriptRunner r(h.engine(), h.clock(), o);
        // Commands belong to a runner, so each new runner has to be given them again; one app can
        // serve several runners in turn.
        app.AddScriptCommands(r);
        std::istringstream s(std::string("frames 1\n") + bad + "\n");
        EXPECT_FALSE(r.Run(s, e)) << bad;
        EXPECT_NE(e.str().find("line 2:"), std::string::npos) << bad;
    }
}

#include "model/localization_text.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {
// The runner prints one JSON value per line. A line that is not JSON makes parse throw, which
// fails the calling test.
std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}
}  // namespace

TEST(ScriptRunnerTest, TextLanguageAndInsigniaShowWhatThePlayerReads) {
    Harness h;
    // The first expected text is English, so the language is settled before the script starts.
    LocalizationText::ApplyStoredOrDefault("EN", "US");
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    GameApp app(h.engine(), h.dataDir(), AppOptions{});
    app.AddScriptCommands(runner);
    std::istringstream script(
        "text RANK_10\ninsignia KR\nlanguage KR\ntext RANK_10\ntext RANK_30\n");
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    auto lines = Lines(out.str());
    // Five commands give three lines: insignia and language print nothing when they succeed.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["text"]["value"], "Second Lieutenant");
    // The same key is read before and after the two switches, so only they can account for the new
    // text.
    EXPECT_EQ(lines[1]["text"]["value"], "소위");
    EXPECT_EQ(lines[1]["text"]["language"], "KR");
    EXPECT_FALSE(lines[2]["text"]["value"].get<std::string>().empty());
    for (const char* bad : {"language XX", "insignia", "text"}) {
        std::ostringstream o, e;
        ScriptRunner r(h.engine(), h.clock(), o);
        app.AddScriptCommands(r);
        std::istringstream s(bad);
        EXPECT_FALSE(r.Run(s, e)) << bad;
    }
}

TEST(ScriptRunnerTest, TapReachesAButtonAndDumpSceneShowsIt) {
    Harness h;
    int clicks = 0;
    {
        // The scope is closed before the runner is made, so the scene is complete when the first
        // frame runs.
        ConstructionScope scope(h.scene());
        Canvas& canvas = Canvas::Create(h.scene(), "Canvas");
        GameObject& go = h.scene().CreateGameObject("Start", &canvas.gameObject());
        go.AddComponent<RectTransform>().sizeDelta = {300, 100};
        go.AddComponent<Image>();
        go.AddComponent<Button>().onClick.Connect([&] { ++clicks; });
        GameObject& label = h.scene().CreateGameObject("Label", &go);
        label.AddComponent<RectTransform>();
        label.AddComponent<Text>().text = "START";
    }
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    GameApp app(h.engine(), h.dataDir(), AppOptions{});
    app.AddScriptCommands(runner);
    // One frame is run first so that the new scene has been through the engine before the tap
    // looks for the button.
    std::istringstream script("frames 1\ntap Canvas/Start\ndump scene\n");
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    EXPECT_EQ(clicks, 1);
    // The label is found under its full path from the canvas, so the dump goes down into children.
    EXPECT_NE(out.str().find("Canvas/Start/Label"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("START"), std::string::npos);
    // A runner can run a further script after the first; a path that matches no object fails the
    // line.
    std::istringstream missing("tap Canvas/Nothing\n");
    std::ostringstream e2;
    EXPECT_FALSE(runner.Run(missing, e2));
}

// A path in double quotes keeps its blanks: list cells are named "Cell 12".
TEST(ScriptRunnerTest, AQuotedPathReachesACellNamedWithABlank) {
    Harness h;
    int clicks = 0;
    {
        ConstructionScope scope(h.scene());
        Canvas& canvas = Canvas::Create(h.scene(), "Canvas");
        GameObject& go = h.scene().CreateGameObject("Cell 12", &canvas.gameObject());
        go.AddComponent<RectTransform>().sizeDelta = {300, 100};
        go.AddComponent<Image>();
        go.AddComponent<Button>().onClick.Connect([&] { ++clicks; });
    }
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    GameApp app(h.engine(), h.dataDir(), AppOptions{});
    app.AddScriptCommands(runner);
    // The quotes may enclose the whole path or only the name with the blank; both give the same
    // word, hence two clicks.
    std::istringstream script("frames 1\ntap \"Canvas/Cell 12\"\ntap Canvas/\"Cell 12\"\n");
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    EXPECT_EQ(clicks, 2);
    // Without quotes the blank splits the path into "Canvas/Cell" and "12", and the line fails.
    std::istringstream unquoted("tap Canvas/Cell 12\n");
    std::ostringstream e2;
    EXPECT_FALSE(runner.Run(unquoted, e2));
}

TEST(ScriptRunnerTest, QuitReachesTheGameOnceWhoeverAsksForIt) {
    // The game asking to quit (RequestQuit) ends the run like the quit
    // command does: OnApplicationQuit and the quit hooks run, once.
    struct Case {
        const char* name;
        const char* script;
        uint64_t requestAtFrame;  // 0: the game never asks
        uint64_t framesRun;
    };
    // When the game asks in frame 3, that frame still counts and the other 7 of "frames 10" are
    // dropped, together with the next line. A wait of one second is cut off in the same way at
    // frame 4.
    const Case cases[] = {
        {"game asks", "frames 10\nframes 5\n", 3, 3},
        {"game asks during wait", "wait 1\n", 4, 4},
        {"command", "frames 2\nquit\nframes 5\n", 0, 2},
    };
    for (const auto& c : cases) {
        Harness h;
        struct Game : Behaviour {
            uint64_t requestAt = 0;
            int quits = 0;
            void Update() override {
                // The request comes from inside a frame's update, so the runner has to notice it
                // between the frames of a single command and not only between lines.
                if (Time::frameCount() == requestAt) Engine::Current().RequestQuit();
            }
            void OnApplicationQuit() override { ++quits; }
        };
        auto& game = h.scene().CreateGameObject("Game").AddComponent<Game>();
        // Set before the first frame, as Update compares it from then on.
        game.requestAt = c.requestAtFrame;
        int quitHooks = 0;
        h.engine().AddHook(EnginePhase::Quit, [&] { ++quitHooks; });
        std::ostringstream out, err;
        ScriptRunner runner(h.engine(), h.clock(), out);
        std::istringstream script(c.script);
        // A run that the game itself ends early still counts as a success.
        EXPECT_TRUE(runner.Run(script, err)) << c.name << ": " << err.str();
        EXPECT_TRUE(runner.quit()) << c.name;
        EXPECT_EQ(h.engine().frameCount(), c.framesRun) << c.name;
        // The behaviour's callback and the engine hook are counted apart, so running either one
        // twice, or leaving one out, shows up.
        EXPECT_EQ(game.quits, 1) << c.name;
        EXPECT_EQ(quitHooks, 1) << c.name;
    }
}

#include <fstream>

#include "platform/core/resources.h"

TEST(ScriptRunnerTest, InvalidUtf8InALineIsABadArgument) {
    // In turn: bytes that never occur in UTF-8, a lead byte without its second byte, an encoded
    // surrogate and an overlong encoding of zero.
    for (const char* line :
         {"text \xff\xfe", "set headTime \xc3", "frames 1 \xed\xa0\x80", "dump state \xc0\x80"}) {
        Harness h;
        // The player state is static and outlives the harness, so each round starts from a reset
        // one.
        GameDataManager::ResetForTests();
        std::ostringstream out, err;
        ScriptRunner runner(h.engine(), h.clock(), out);
        GameApp app(h.engine(), h.dataDir(), AppOptions{});
        app.AddScriptCommands(runner);
        std::istringstream script(std::string("frames 1\n") + line + "\ndump state\nframes 5\n");
        EXPECT_FALSE(runner.Run(script, err)) << line;
        EXPECT_NE(err.str().find("line 2: the line is not valid UTF-8"), std::string::npos)
            << err.str();
        // The line is refused before its command runs: the third case would otherwise have added a
        // frame, and the last would have printed the state.
        EXPECT_EQ(h.engine().frameCount(), 1u);
        EXPECT_EQ(out.str(), "");
    }
    GameDataManager::ResetForTests();
}

TEST(ScriptRunnerTest, BrokenBytesInStoredTextsAndTablesAreDumpedAsReplacements) {
    Harness h;
    GameDataManager::ResetForTests();
    PlayerPrefs::ResetForTests();
    LocalizationText::ResetForTests();
    Resources::ResetForTests();
    // The root is set after the reset and points at the harness's own folder, so the table written
    // below is the one that gets read.
    Resources::SetRoot(h.dataDir());
    {
        // The inner block closes the file, which flushes it before the script reads the table.
        std::ofstream xml(h.dataDir() + "/LocalizationText.xml", std::ios::binary);
        xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?><LocalizationText><Texts>"
               "<TextKey name=\"ATTACK\"><EN>Ro\xffunds\xc3</EN></TextKey>"
               "</Texts></LocalizationText>";
    }
    std::ostringstream out, err;
    ScriptRunner runner(h.engine(), h.clock(), out);
    GameApp app(h.engine(), h.dataDir(), AppOptions{});
    app.AddScriptCommands(runner);
    // Set directly, because a script line holding these bytes would be refused as invalid UTF-8.
    GameDataManager::headTime = "12\xc3:00\xed\xa0\x80";
    std::istringstream script("dump state\ntext ATTACK\n");
    ASSERT_TRUE(runner.Run(script, err)) << err.str();
    auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    // The lone \xc3 becomes one replacement character, EF BF BD. The surrogate's three bytes
    // become one each, so four stand here in all and the valid text around them is kept.
    EXPECT_EQ(lines[0]["state"]["headTime"],
              "12\xEF\xBF\xBD:00\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(lines[1]["text"]["value"], "Ro\xEF\xBF\xBDunds\xEF\xBF\xBD");
    // Static state is put back so that later tests in the same process see neither the broken
    // texts nor this folder.
    LocalizationText::ResetForTests();
    Resources::ResetForTests();
    PlayerPrefs::ResetForTests();
    GameDataManager::ResetForTests();
}

#include <filesystem>
#include <fstream>

#include "app/headless_main.h"
#include "platform/core/process_state.h"
#include "platform/testing/temp_dir.h"

namespace {
// Binary mode keeps line endings as they are, which a comparison byte for byte needs. A file that
// cannot be opened reads as an empty string and so fails the comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// The process-start player state that "dump state" prints, before and after
// a few "set" lines, byte for byte as the runner printed it before the fields
// were generated from their list. Only the state's own commands run: the
// assembled game loads the save at start, which is not what this pins.
TEST(ScriptRunnerTest, DumpStateOfANewPlayerIsUnchangedByteForByte) {
    // Found from the data folder: __FILE__ may be relative under a compiler cache.
    const std::filesystem::path here =
        std::filesystem::path(TREVANTA_DATA_DIR).parent_path() / "tests" / "app";
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"dump state\n", "new_player_state.json"},
        {"set coin 123456789012\nset jewel 77\nset itemLevels[3] 7\nset isSoundOn true\n"
         "set aimingType B\nset enlistTickGap 2.5\nset headTime 2026\ndump state\n",
         "set_then_dump_state.json"},
    };
    for (const auto& c : cases) {
        Harness h;
        std::ostringstream out, err;
        ScriptRunner runner(h.engine(), h.clock(), out);
        // Adds the state commands alone, without building a GameApp.
        AddPlayerStateCommands(runner.commands());
        std::istringstream script(c.script);
        ASSERT_TRUE(runner.Run(script, err)) << err.str();
        EXPECT_EQ(out.str(), ReadFile((here / c.expected).string())) << c.expected;
    }
}

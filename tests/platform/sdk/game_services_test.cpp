/*
 * Exercises sign-in, saved games, scores and achievements through the GameServices interface,
 * against a scripted implementation that can hold or fail calls and one that keeps saves as files.
 * Answers come through callbacks that are delivered as the harness steps, so the helpers make a
 * request, step once and return what arrived. A saved game is opened to get a handle, which is
 * then read or committed. Opening also reduces several stored versions to one. Signing in comes
 * first: the scripted fixture does it in SetUp, the folder tests in their own bodies.
 */
#include "platform/sdk/game_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/pump_queue.h"
#include "platform/testing/harness.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
std::string Text(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

constexpr int64_t kHour = 3600 * 1000;

// Signs in and waits for it.
void SignIn(Harness& h, GameServices& gs) {
    // Saved games have to be switched on here; opening one without this ends in InternalError,
    // even before the sign-in is looked at.
    gs.Configure(true);
    gs.Initialise();
    bool done = false;
    gs.SignIn([&](bool ok) { done = ok; });
    h.Step();
    // From SetUp, a failure here keeps the test body from running. From a test body it leaves only
    // this helper, and the test goes on.
    ASSERT_TRUE(done);
}

// Starts out as not done and failed, so a callback that is not delivered cannot pass for a
// success.
struct Opened {
    bool done = false;
    CloudSaveStatus status = CloudSaveStatus::InternalError;
    SavedGameHandle handle;
};

// The callback writes to a local variable, so it must arrive during the single step below. While
// completions are held, do not use this helper or the two after it: a late answer would write to a
// variable that no longer exists.
Opened Open(Harness& h, GameServices& gs, const std::string& name) {
    Opened o;
    gs.OpenSavedGame(name, SavedGameSource::CacheOrNetwork, ConflictStrategy::LongestPlayedTime,
                     [&o](CloudSaveStatus s, const SavedGameHandle& g) {
                         o.done = true;
                         o.status = s;
                         o.handle = g;
                     });
    h.Step();
    return o;
}

std::pair<CloudSaveStatus, std::string> ReadAll(Harness& h, GameServices& gs,
                                                const SavedGameHandle& g) {
    // The placeholder text tells a missing answer apart from a saved game that is really empty.
    std::pair<CloudSaveStatus, std::string> out{CloudSaveStatus::InternalError, "(no answer)"};
    gs.ReadSavedGame(g, [&](CloudSaveStatus s, const std::vector<uint8_t>& b) {
        out = {s, Text(b)};
    });
    h.Step();
    return out;
}

CloudSaveStatus Commit(Harness& h, GameServices& gs, const SavedGameHandle& g,
                       const std::string& text, int64_t played) {
    CloudSaveStatus out = CloudSaveStatus::InternalError;
    gs.CommitSavedGame(g, Bytes(text), SavedGameUpdate{played, "Saved game at now"},
                       [&](CloudSaveStatus s, const SavedGameMetadata&) { out = s; });
    h.Step();
    return out;
}

class ScriptedGameServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { SignIn(h, gs); }
    // The declaration order is needed: the pump is built on the harness engine, and the services
    // on the pump.
    Harness h;
    PumpQueue pump{h.engine()};
    ScriptedGameServices gs{pump};
};
}  // namespace

TEST(SavedGameConflict, TheLongestPlayedTimeWinsThenTheLaterChange) {
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, double>> versions;  // played time, modified
        size_t winner;
    };
    // In the second case 23 hours wins at index 1 although it was changed first of the three. In
    // the third, a change 86400 seconds later does not help 8 hours against 23. Equal played times
    // compare the change time, so 300 beats 100 and 200. In a full tie the earlier index stays, so
    // a later version must be strictly better to take over.
    const std::vector<Case> cases = {
        {"one version", {{5, 1}}, 0},
        {"longest played, not newest", {{10 * kHour, 500}, {23 * kHour, 100}, {5 * kHour, 900}}, 1},
        {"played time beats a later day", {{23 * kHour, 1000}, {8 * kHour, 1000 + 86400}}, 0},
        {"a tie goes to the later change", {{7, 100}, {7, 300}, {7, 200}}, 1},
        {"a full tie keeps the first", {{7, 100}, {7, 100}}, 0},
    };
    for (const auto& c : cases) {
        std::vector<SavedGameVersion> v;
        // The values follow the field order: bytes, played time, description, time of change.
        for (auto [played, modified] : c.versions) v.push_back({{}, played, "", modified});
        EXPECT_EQ(ResolveSavedGameConflict(v), c.winner) << c.name;
    }
}

TEST_F(ScriptedGameServicesTest, OpeningResolvesConflictsAndKeepsOnlyTheWinner) {
    // The winner stands in the middle and has the earliest change time, so choosing by position at
    // either end or by newest change would fail the test.
    gs.SetVersions("trevanta", {{Bytes("from the morning"), 10 * kHour, "a", 100},
                                {Bytes("from late evening"), 23 * kHour, "b", 50},
                                {Bytes("from the next day"), 9 * kHour, "c", 90000}});
    Opened o = Open(h, gs, "trevanta");
    ASSERT_TRUE(o.done);
    ASSERT_EQ(o.status, CloudSaveStatus::Success);
    EXPECT_TRUE(o.handle.isOpen());
    EXPECT_EQ(o.handle.metadata.name, "trevanta");
    EXPECT_EQ(o.handle.metadata.playedTimeMillis, 23 * kHour);
    EXPECT_EQ(ReadAll(h, gs, o.handle),
              std::make_pair(CloudSaveStatus::Success, std::string("from late evening")));
    ASSERT_NE(gs.Versions("trevanta"), nullptr);
    EXPECT_EQ(gs.Versions("trevanta")->size(), 1u);
}

TEST_F(ScriptedGameServicesTest, SaveThenLoadRoundTripsTheBytes) {
    Opened o = Open(h, gs, "special_weapon");
    ASSERT_EQ(o.status, CloudSaveStatus::Success);
    EXPECT_EQ(ReadAll(h, gs, o.handle).second, "") << "a new saved game is empty";
    EXPECT_EQ(Commit(h, gs, o.handle, "3,2,1,0,1,0,1,1", 15 * kHour), CloudSaveStatus::Success);
    // A commit uses up its handle, so the game has to be opened again before it can be read back.
    Opened again = Open(h, gs, "special_weapon");
    EXPECT_EQ(ReadAll(h, gs, again.handle).second, "3,2,1,0,1,0,1,1");
    EXPECT_EQ(again.handle.metadata.playedTimeMillis, 15 * kHour);
    EXPECT_EQ(again.handle.metadata.description, "Saved game at now");
}

TEST_F(ScriptedGameServicesTest, InjectedStatusesEndTheirCallsAndChangeNothing) {
    gs.SetVersions("trevanta", {{Bytes("kept"), kHour, "", 1}});
    // An injected status applies to one matching call and is then gone, which is why the next open
    // succeeds without any reset.
    gs.InjectStatus("Open", "trevanta", CloudSaveStatus::TimeoutError);
    Opened failed = Open(h, gs, "trevanta");
    EXPECT_EQ(failed.status, CloudSaveStatus::TimeoutError);
    EXPECT_FALSE(failed.handle.isOpen());
    EXPECT_STREQ(CloudSaveStatusName(failed.status), "TimeoutError");

    Opened o = Open(h, gs, "trevanta");  // the injection was used up
    ASSERT_EQ(o.status, CloudSaveStatus::Success);
    gs.InjectStatus("Commit", "", CloudSaveStatus::InternalError);
    EXPECT_EQ(Commit(h, gs, o.handle, "lost", 2 * kHour), CloudSaveStatus::InternalError);
    // A failed commit must leave the stored bytes as they were, not just report its error.
    EXPECT_EQ(Text((*gs.Versions("trevanta"))[0].bytes), "kept");

    // A fresh handle makes sure that the injected status, and not a used handle, is what ends the
    // read.
    Opened r = Open(h, gs, "trevanta");
    gs.InjectStatus("Read", "trevanta", CloudSaveStatus::AuthenticationError);
    auto read = ReadAll(h, gs, r.handle);
    EXPECT_EQ(read.first, CloudSaveStatus::AuthenticationError);
    EXPECT_TRUE(read.second.empty());
}

TEST_F(ScriptedGameServicesTest, HeldCompletionsReleasedInReverseOrder) {
    gs.SetHold(true);
    std::vector<std::string> order;
    for (const char* name : {"head", "special_weapon", "trevanta"}) {
        gs.OpenSavedGame(name, SavedGameSource::CacheOrNetwork, ConflictStrategy::LongestPlayedTime,
                         [&order](CloudSaveStatus, const SavedGameHandle& g) {
                             order.push_back(g.metadata.name);
                         });
    }
    // Ten steps with no result show that held completions wait for a release and are not merely
    // delayed by a few frames.
    h.Step(10);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(gs.held(),
              (std::vector<std::string>{"Open(head)", "Open(special_weapon)", "Open(trevanta)"}));
    gs.ReleaseAllInReverse();
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"trevanta", "special_weapon", "head"}));
}

TEST_F(ScriptedGameServicesTest, AHeldCommitTakesEffectWhenReleased) {
    // Both handles are opened before the hold begins, because Open expects its answer within one
    // step. Two handles for the same name may be open at once.
    Opened first = Open(h, gs, "head");
    Opened second = Open(h, gs, "head");
    gs.SetHold(true);
    std::vector<std::string> done;
    gs.CommitSavedGame(first.handle, Bytes("older"), {kHour, ""},
                       [&](CloudSaveStatus, const SavedGameMetadata&) { done.push_back("older"); });
    gs.CommitSavedGame(second.handle, Bytes("newer"), {2 * kHour, ""},
                       [&](CloudSaveStatus, const SavedGameMetadata&) { done.push_back("newer"); });
    EXPECT_EQ(gs.Versions("head"), nullptr) << "nothing stored while held";
    // Positions in the held list start at 0, so 1 is the second commit, "newer". It is stored
    // while the first one still waits.
    ASSERT_TRUE(gs.ReleaseAt(1));
    h.Step();
    EXPECT_EQ(Text((*gs.Versions("head"))[0].bytes), "newer");
    // The older commit now replaces the newer one despite its shorter played time, one hour
    // against two. Played time is compared between versions when a game is opened, not when a
    // commit arrives.
    gs.ReleaseAll();
    h.Step();
    EXPECT_EQ(done, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(Text((*gs.Versions("head"))[0].bytes), "older")
        << "the last commit to arrive is what stays";
}

TEST_F(ScriptedGameServicesTest, BadRequestsEndWithTheirStatus) {
    // Names the services refuse.
    for (const char* name : {"", "../x", "a/b", ".."})
        EXPECT_EQ(Open(h, gs, name).status, CloudSaveStatus::BadInputError) << name;
    // A handle that was never opened, or already committed.
    SavedGameHandle forged;
    // The name alone is acceptable to the services; it is the token, which no open has handed out
    // here, that must make the read fail.
    forged.metadata.name = "trevanta";
    forged.token = 999;
    EXPECT_EQ(ReadAll(h, gs, forged).first, CloudSaveStatus::BadInputError);
    Opened o = Open(h, gs, "trevanta");
    EXPECT_EQ(Commit(h, gs, o.handle, "one", kHour), CloudSaveStatus::Success);
    // The first commit closed the handle, so the second is refused and "one" stays stored.
    EXPECT_EQ(Commit(h, gs, o.handle, "two", kHour), CloudSaveStatus::BadInputError);
    EXPECT_EQ(Text((*gs.Versions("trevanta"))[0].bytes), "one");
}

TEST(ScriptedGameServices, SignedOutOrUnconfiguredRequestsFail) {
    Harness h;
    PumpQueue pump(h.engine());
    ScriptedGameServices gs(pump);
    // The order of the two failures is part of the test: missing configuration is reported first,
    // and once that is set the missing sign-in gives AuthenticationError.
    EXPECT_EQ(Open(h, gs, "head").status, CloudSaveStatus::InternalError)
        << "saved games not configured";
    gs.Configure(true);
    EXPECT_EQ(Open(h, gs, "head").status, CloudSaveStatus::AuthenticationError);

    gs.SetSignInFails(true);
    // Starts as true so that the failing sign-in has to deliver its false; a callback that did not
    // come would be noticed.
    bool result = true;
    gs.SignIn([&](bool ok) { result = ok; });
    h.Step();
    EXPECT_FALSE(result);
    EXPECT_FALSE(gs.IsSignedIn());
    bool reported = true;
    gs.ReportScore("leaderboard_episode", 12, [&](bool ok) { reported = ok; });
    h.Step();
    EXPECT_FALSE(reported);
    EXPECT_TRUE(gs.scores().empty());

    gs.SetSignInFails(false);
    gs.SetUser("g-42", "Sergeant");
    gs.SignIn([&](bool ok) { result = ok; });
    h.Step();
    EXPECT_TRUE(result);
    EXPECT_EQ(gs.userId(), "g-42");
    EXPECT_EQ(gs.userName(), "Sergeant");
}

TEST_F(ScriptedGameServicesTest, ScoresAndAchievementsChainFromTheirCompletions) {
    std::vector<std::string> order;
    gs.ReportScore("fire", 1000, [&](bool ok) {
        order.push_back(ok ? "fire ok" : "fire failed");
        gs.ReportScore("rank", 23, [&](bool ok2) {
            order.push_back(ok2 ? "rank ok" : "rank failed");
            gs.ShowLeaderboards();
        });
    });
    // The second report is made from inside the completion of the first, so it needs its own
    // delivery. Three steps leave room for the whole chain.
    h.Step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"fire ok", "rank ok"}));
    EXPECT_EQ(gs.leaderboardScreens(), 1);
    EXPECT_EQ(gs.scores(),
              (std::vector<std::pair<std::string, int64_t>>{{"fire", 1000}, {"rank", 23}}));

    bool ok = false;
    gs.ReportAchievementProgress("achievement_rank_05", 100.0, [&](bool r) { ok = r; });
    h.Step();
    EXPECT_TRUE(ok);
    gs.SetReportsFail(true);
    gs.ReportAchievementProgress("achievement_rank_06", 100.0, [&](bool r) { ok = r; });
    h.Step();
    EXPECT_FALSE(ok);
    // Only the progress that was accepted is recorded; the failed report adds nothing.
    EXPECT_EQ(gs.achievements().size(), 1u);
}

namespace fs = std::filesystem;

namespace {
// Writes a save in its file format: one line of JSON as the header, then the raw bytes. Binary
// mode keeps those bytes unchanged.
void WriteVersion(const fs::path& file, int64_t played, double modified, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "{\"playedTimeMillis\":" << played
        << ",\"description\":\"d\",\"lastModifiedUtc\":" << modified << "}\n"
        << bytes;
}

// Holds no services object, so a test can prepare files before creating one, or create two in turn
// over the same folder.
class FolderGameServicesTest : public ::testing::Test {
  protected:
    std::string cloud() const { return h.dataDir() + "/cloud"; }
    Harness h;
    PumpQueue pump{h.engine()};
};
}  // namespace

TEST_F(FolderGameServicesTest, SavesLiveInFilesAcrossRuns) {
    {
        // The inner scope ends the first services object, so the second can get the save only from
        // disk.
        FolderGameServices gs(pump, cloud(), "local-1", "me");
        SignIn(h, gs);
        EXPECT_EQ(gs.userId(), "local-1");
        Opened o = Open(h, gs, "trevanta");
        ASSERT_EQ(o.status, CloudSaveStatus::Success);
        // The explicit length of 6 keeps the zero byte and the letter after it. The line break in
        // the contents also checks that only the first one in the file ends the header.
        std::string binary("a,b\n\0c", 6);
        EXPECT_EQ(Commit(h, gs, o.handle, binary, 20 * kHour), CloudSaveStatus::Success);
    }
    FolderGameServices gs(pump, cloud(), "local-1", "me");
    SignIn(h, gs);
    Opened o = Open(h, gs, "trevanta");
    EXPECT_EQ(o.handle.metadata.playedTimeMillis, 20 * kHour);
    EXPECT_EQ(ReadAll(h, gs, o.handle).second, std::string("a,b\n\0c", 6));
    // Written through a temporary file: nothing but the save is left.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(cloud() + "/saves/trevanta"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"current.save"});
}

TEST_F(FolderGameServicesTest, ConflictingFilesAreResolvedByPlayedTime) {
    const fs::path dir = cloud() + "/saves/trevanta";
    // The file of this machine was changed later, at 2000 against 1000, but loses with 9 played
    // hours against 22.
    WriteVersion(dir / "current.save", 9 * kHour, 2000, "this machine");
    WriteVersion(dir / "laptop.save", 22 * kHour, 1000, "the laptop");
    // The block after this line overwrites the file, leaving a version without a header.
    WriteVersion(dir / "broken.save", 0, 0, "");
    { std::ofstream(dir / "broken.save") << "no header at all"; }
    FolderGameServices gs(pump, cloud(), "local-1", "me");
    SignIn(h, gs);
    Opened o = Open(h, gs, "trevanta");
    ASSERT_EQ(o.status, CloudSaveStatus::Success);
    EXPECT_EQ(ReadAll(h, gs, o.handle).second, "the laptop");
    EXPECT_FALSE(fs::exists(dir / "laptop.save"));
    EXPECT_TRUE(fs::exists(dir / "broken.save.damaged"))
        << "a damaged version is set aside, not deleted";
    EXPECT_TRUE(h.LogContains("damaged version"));
    // The laptop's own file is gone by now, so reading its contents again shows that the winner
    // was kept elsewhere in the folder before that file was removed.
    Opened again = Open(h, gs, "trevanta");
    EXPECT_EQ(ReadAll(h, gs, again.handle).second, "the laptop");
}

TEST_F(FolderGameServicesTest, LeaderboardsKeepTheBestScore) {
    FolderGameServices gs(pump, cloud(), "local-1", "me");
    SignIn(h, gs);
    // The best score is in the middle, so keeping the first or the last one would fail. Neither
    // report needs a callback, so an empty one is passed.
    for (int64_t score : {30, 50, 40}) gs.ReportScore("leaderboard_episode", score, {});
    gs.ReportAchievementProgress("achievement_rank_07", 100, {});
    h.Step();
    // For these services, showing a screen writes its entries to the log, which is where the test
    // reads the stored values.
    gs.ShowLeaderboards();
    gs.ShowAchievements();
    EXPECT_TRUE(h.LogContains("Leaderboard leaderboard_episode: 50"));
    EXPECT_TRUE(h.LogContains("Achievement achievement_rank_07: 100"));
}

TEST(FolderGameServicesPlace, TheCloudFolderSitsBesideTheDataFolder) {
    EXPECT_EQ(FolderGameServices::FolderBeside("/home/p/.local/share/trevanta"),
              "/home/p/.local/share/trevanta-cloud");
    // The closing slash has to be dropped before the suffix is added; otherwise the result would
    // be a folder named "-cloud" inside the data folder instead of beside it.
    EXPECT_EQ(FolderGameServices::FolderBeside("/home/p/.local/share/trevanta/"),
              "/home/p/.local/share/trevanta-cloud");
}

// The frame log: each frame's changes appended beside the database, folded
// into it now and then. What a kill, a torn write, a second store or a full
// disk leaves.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/fault_vfs.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/store_test_util.h"
#include "platform/testing/harness.h"

namespace {

namespace fs = std::filesystem;

// For a store that is open; the overload below serves when only the folder is known.
std::string LogPath(const PreferenceStore& s) {
    return s.path() + PreferenceStore::kFrameLogSuffix;
}

std::string LogPath(const std::string& folder) {
    return folder + "/" + PreferenceStore::kFileName + PreferenceStore::kFrameLogSuffix;
}

// Offsets of the records in a log file (after its 32-byte header).
std::vector<size_t> RecordOffsets(const std::string& bytes) {
    std::vector<size_t> at;
    size_t p = 32;
    // A record begins with its own total size in 4 bytes, which counts those 4 too. Records of 40
    // and 50 bytes give offsets 32 and 72 and end at 122.
    while (p + 4 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + p, 4);
        // A size of zero would keep p in place forever, and a record that runs past the end is a
        // cut one. Nothing else about the record is checked here.
        if (size == 0 || p + size > bytes.size()) break;
        at.push_back(p);
        p += size;
    }
    return at;
}

// == will not do for these values: it calls -0.0 equal to 0.0 and a NaN unequal to itself.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

const float kNegZero = -0.0f;
// The low bits make this NaN, and the one below, differ from the usual one, so a store that keeps
// only "some NaN" is caught.
const float kNanF = std::bit_cast<float>(0x7fc01234u);
const double kNanD = std::bit_cast<double>(0x7ff8000000abcdefull);
// The length of 9 is given because the text has a zero byte in second place, where a plain C
// string would end. The 0xff byte is not valid UTF-8 either.
const std::string kText("a\0b\xff text", 9);

// Every type with awkward bits, a deletion of a stored key, a retyped key.
void WriteEveryType(PreferenceStore& s) {
    s.SetInt("int", std::numeric_limits<int32_t>::min());
    s.SetLong("long", std::numeric_limits<int64_t>::max());
    s.SetFloat("float", kNegZero);
    s.SetFloat("nanf", kNanF);
    s.SetDouble("nand", kNanD);
    s.SetBool("bool", true);
    s.SetString("text", kText);
    s.SetString("empty", "");
    s.DeleteKey("stored");
    // Seed() stored this key as the int 5, so the record has to replace the type along with the
    // value.
    s.SetString("retyped", "now text");
}

// Expects Seed() to have run before the frame: "stored", "retyped" and "kept" come from there.
void ExpectEveryType(const PreferenceStore& s) {
    EXPECT_EQ(s.GetInt("int"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.GetLong("long"), std::numeric_limits<int64_t>::max());
    // The default is 1.0f so that a missing key can't pass for a zero.
    EXPECT_TRUE(SameBits(s.GetFloat("float", 1.0f), kNegZero));
    EXPECT_TRUE(SameBits(s.GetFloat("nanf"), kNanF));
    EXPECT_TRUE(SameBits(s.GetDouble("nand"), kNanD));
    EXPECT_TRUE(s.GetBool("bool"));
    EXPECT_EQ(s.GetString("text"), kText);
    // An empty text must be told from a missing key, so both HasKey and a default other than ""
    // are tried.
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "x"), "");
    EXPECT_FALSE(s.HasKey("stored"));
    EXPECT_EQ(s.GetString("retyped"), "now text");
    // Asking for the old type gives the default, not the 5 that was there before.
    EXPECT_EQ(s.GetInt("retyped", -1), -1);
    EXPECT_EQ(s.GetInt("kept"), 7);
    // Eight new keys, from "int" to "empty", plus "retyped" and "kept".
    EXPECT_EQ(s.size(), 10u);
}

void ExpectCleared(const PreferenceStore& s) {
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s.GetInt("after"), 3);
}

// frame makes the writes and leaves its last commit to the test. expect runs on several stores in
// turn, so it must not change them.
struct FrameCase {
    const char* name;
    std::function<void(PreferenceStore&)> frame;
    std::function<void(const PreferenceStore&)> expect;
};

const FrameCase kFrames[] = {
    {"every type, a deletion, a retyping", WriteEveryType, ExpectEveryType},
    {"a delete-all, then a write",
     [](PreferenceStore& s) {
         s.DeleteAll();
         s.SetInt("after", 3);
     },
     ExpectCleared},
    {"a delete-all in one frame, a write in the next",
     [](PreferenceStore& s) {
         s.DeleteAll();
         // This commit puts the delete-all in a record of its own, so replay has to carry the
         // clearing over to the next record.
         ASSERT_TRUE(s.Commit());
         s.SetInt("after", 3);
     },
     ExpectCleared},
};

// Rows in the database before the frames.
void Seed(const std::string& folder) {
    PreferenceStore s(folder);
    s.SetInt("stored", 1);
    s.SetInt("kept", 7);
    s.SetInt("retyped", 5);
    // Save rather than Commit, so that the rows are in the database itself and not just in the
    // log.
    ASSERT_TRUE(s.Save());
}

}  // namespace

// Follows the same frames through three stages: in the log of a living writer, in the log of a
// dead one, and folded into the database. "stored" is the marker, because each case removes it:
// its row stays at 1 until a fold and is gone after it.
TEST(FrameLogTest, AppendedFramesAreSeenByASecondStoreAndAfterAKill) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Seed(dir.path());
        {
            PreferenceStore writer(dir.path());
            ASSERT_TRUE(writer.framesLogged());
            c.frame(writer);
            ASSERT_TRUE(writer.Commit());
            EXPECT_FALSE(writer.hasPending());
            EXPECT_GT(writer.unfoldedCount(), 0u);
            {
                // Peek looks at the database alone, without the log, unlike a PreferenceStore.
                Peek peek(writer.path());
                EXPECT_EQ(peek.Int("stored"), 1) << "a frame alone does not reach the database";
            }
            // While the writer lives: a second store reads its log.
            {
                PreferenceStore reader(dir.path());
                // The log belongs to the writer as long as that one lives, so this store may read
                // the frames but not append its own.
                EXPECT_FALSE(reader.framesLogged());
                c.expect(reader);
            }
            writer.Abandon();  // as a kill leaves it
        }
        // The next owner replays the log and folds it at once.
        {
            PreferenceStore next(dir.path());
            EXPECT_TRUE(next.framesLogged());
            c.expect(next);
            EXPECT_EQ(next.unfoldedCount(), 0u);
            EXPECT_EQ(fs::file_size(LogPath(next)), 32u) << "the log starts over after the fold";
            Peek peek(next.path());
            EXPECT_EQ(peek.Int("stored"), std::nullopt);
        }
        // No records are left in the log, so this store has only the database to load from.
        PreferenceStore again(dir.path());
        c.expect(again);
    }
}

TEST(FrameLogTest, AKilledStoreKeepsEveryAppendedFrameAndNoneOfTheRest) {
    // The last count goes 5 frames past a fold, so the newest state has to be put together from
    // the database and the log.
    const int kFrameCounts[] = {1, 7, static_cast<int>(PreferenceStore::kFoldRecords) + 5};
    for (int frames : kFrameCounts) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        Harness h;
        {
            PreferenceStore store(h.dataDir());
            store.AttachTo(h.engine());
            for (int f = 1; f <= frames; ++f) {
                store.SetInt("frame", f);
                // Multiples of 0.25 are exact in a float at these sizes, so the test can compare
                // with ==.
                store.SetFloat("playTime", static_cast<float>(f) * 0.25f);
                // Written in one frame out of three, so most records do not mention it and replay
                // must keep the older value.
                if (f % 3 == 0) store.SetString("every3", "at " + std::to_string(f));
                h.Step();
            }
            store.SetInt("frame", frames + 1);  // the frame in progress
            store.SetInt("unappended", 1);
            // Nothing has stepped since the two writes above, so they are in no record and must be
            // lost.
            store.Abandon();
        }
        PreferenceStore reopened(h.dataDir());
        EXPECT_EQ(reopened.GetInt("frame"), frames);
        EXPECT_EQ(reopened.GetFloat("playTime"), static_cast<float>(frames) * 0.25f);
        EXPECT_EQ(reopened.HasKey("every3"), frames >= 3);
        EXPECT_FALSE(reopened.HasKey("unappended"));
        EXPECT_EQ(h.LogCount("frames"), 0u) << "a clean log is no damage";
    }
}

namespace {

struct LogDamage {
    const char* name;
    // Given the log's bytes and its record offsets (5 records), damages it.
    std::function<void(std::string&, const std::vector<size_t>&)> make;
    // Damage in record n leaves n - 1 frames. A bad third record keeps 2, even though the fourth
    // and fifth are still whole.
    int keptFrames;
};

// at counts from 0, so at[4] is the fifth record and at[2] the third. Each case damages one place
// only; whatever lies after it is still as it was written.
const LogDamage kDamages[] = {
    {"last record cut by a byte",
     [](std::string& b, const std::vector<size_t>&) { b.resize(b.size() - 1); }, 4},
    {"last record cut to its head",
     [](std::string& b, const std::vector<size_t>& at) { b.resize(at[4] + 10); }, 4},
    {"a byte flipped in the third record",
     [](std::string& b, const std::vector<size_t>& at) { b[at[2] + 30] ^= 0x40; }, 2},
    {"the third record's size changed",
     [](std::string& b, const std::vector<size_t>& at) { b[at[2]] ^= 0x01; }, 2},
    {"zeros where the second record was",
     [](std::string& b, const std::vector<size_t>& at) {
         // The file keeps its length, but the second record now claims a size of 0, so the third
         // can't be found from it.
         std::fill(b.begin() + static_cast<long>(at[1]), b.begin() + static_cast<long>(at[2]),
                   '\0');
     },
     1},
    {"a damaged header", [](std::string& b, const std::vector<size_t>&) { b[13] ^= 0x10; }, 0},
};

}  // namespace

TEST(FrameLogTest, ADamagedLogKeepsExactlyItsWholeRecordsBeforeTheDamage) {
    for (const LogDamage& d : kDamages) {
        SCOPED_TRACE(d.name);
        Harness h;
        std::string log;
        {
            PreferenceStore store(h.dataDir());
            // Saved to the database, so the case that loses the whole log still reads 0 and not
            // the default of -1.
            store.SetInt("frame", 0);
            ASSERT_TRUE(store.Save());
            log = LogPath(store);
            for (int f = 1; f <= 5; ++f) {
                store.SetInt("frame", f);
                // A key for each frame shows exactly which records were replayed; "frame" alone
                // would show just the last one.
                store.SetInt("k" + std::to_string(f), f);
                ASSERT_TRUE(store.Commit());
            }
            store.Abandon();
        }
        std::string bytes = ReadWhole(log);
        const std::vector<size_t> at = RecordOffsets(bytes);
        // One record for each Commit; the table of damages counts on it.
        ASSERT_EQ(at.size(), 5u);
        d.make(bytes, at);
        WriteWhole(log, bytes);

        PreferenceStore reopened(h.dataDir());
        EXPECT_EQ(reopened.GetInt("frame", -1), d.keptFrames);
        for (int f = 1; f <= 5; ++f)
            EXPECT_EQ(reopened.HasKey("k" + std::to_string(f)), f <= d.keptFrames) << f;
        // The damage is reported once, in a line that names the log file.
        EXPECT_EQ(h.LogCount(log), 1u);
        // The damaged log does not end the logging: it is reset to its bare header and used again.
        EXPECT_TRUE(reopened.framesLogged());
        EXPECT_EQ(fs::file_size(log), 32u);
        // What was kept was folded: the next start finds it without the log.
        Peek peek(reopened.path());
        EXPECT_EQ(peek.Int("frame"), d.keptFrames);
    }
}

namespace {

// Used to put the database back to an earlier state while no store has it open.
void RawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The log at three moments: after the first frame (generation 1), after a
// frame past the first fold (2), after one past the second fold (3).
struct Logs {
    std::string first, second, third;
};

struct LogState {
    const char* name;
    std::function<void(const std::string& log, const std::string& db, const Logs&)> make;
    // The value of "x" tells how far the store got: 1, 2 or 3 for the first, second or third
    // frame.
    int x;
    bool gone;     // the key the second frame deleted is back
    // Left-over records that a kill can explain are passed over in silence, and those states
    // expect 0 lines; a log that does not belong to the database gets 1.
    size_t lines;  // log lines about the frame log
};

const LogState kLogStates[] = {
    {"the log as the kill left it",
     [](const std::string& log, const std::string&, const Logs& l) { WriteWhole(log, l.third); }, 3,
     false, 0},
    {"records of an earlier generation after its header",
     [](const std::string& log, const std::string&, const Logs& l) {
         // The header is that of the third log, the records behind it those of the first. They
         // would set "x" back to 1 and bring "gone" back, so the answer 2 shows they were not
         // replayed.
         WriteWhole(log, l.third.substr(0, 32) + l.first.substr(32));
     },
     2, false, 0},
    {"a log folded already (a kill before its reset)",
     [](const std::string& log, const std::string&, const Logs& l) { WriteWhole(log, l.second); },
     2, false, 0},
    {"the log of an earlier generation",
     [](const std::string& log, const std::string&, const Logs& l) { WriteWhole(log, l.first); }, 2,
     false, 1},
    // The database as the first fold left it, the log of the third
    // generation: a power cut undid the second fold but kept its reset.
    {"a log written over a fold that a power cut undid",
     [](const std::string& log, const std::string& db, const Logs& l) {
         WriteWhole(log, l.third);
         // Takes back what the second fold did: the number in application_id, the new value of "x"
         // and the deletion of "gone". The log's x = 3 builds on a fold this database no longer
         // has, so the store must stay at 1.
         RawSql(db,
                "PRAGMA application_id = 1; UPDATE prefs SET value = 1 WHERE key = 'x';"
                "INSERT INTO prefs VALUES('gone', 6, CAST('old' AS BLOB));");
     },
     1, true, 1},
};

}  // namespace

// Plays one history of three frames and two folds, copying the log on the way, then puts one of
// the copies back before the store opens again.
TEST(FrameLogTest, OnlyTheLogThatFollowsTheDatabaseIsReplayed) {
    for (const LogState& c : kLogStates) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::string log, db;
        Logs logs;
        {
            PreferenceStore store(h.dataDir());
            log = LogPath(store);
            db = store.path();
            store.SetInt("x", 1);
            store.SetString("gone", "old");
            ASSERT_TRUE(store.Commit());
            // Each copy has to be taken between Commit and the next Save, because the save empties
            // the log.
            logs.first = ReadWhole(log);
            ASSERT_TRUE(store.Save());
            store.SetInt("x", 2);
            store.DeleteKey("gone");
            ASSERT_TRUE(store.Commit());
            logs.second = ReadWhole(log);
            ASSERT_TRUE(store.Save());
            store.SetInt("x", 3);
            ASSERT_TRUE(store.Commit());
            logs.third = ReadWhole(log);
            // At this point the database stands as the second fold left it, with x = 2 and no
            // "gone". Only the log knows of x = 3.
            store.Abandon();
        }
        c.make(log, db, logs);

        PreferenceStore reopened(h.dataDir());
        EXPECT_EQ(reopened.GetInt("x"), c.x);
        EXPECT_EQ(reopened.HasKey("gone"), c.gone);
        EXPECT_EQ(h.LogCount(log), c.lines);
        // The first start may rewrite the log or fold it; a second one must come to the same
        // answer.
        PreferenceStore again(h.dataDir());
        EXPECT_EQ(again.GetInt("x"), c.x);
    }
}

TEST(FrameLogTest, ABusyDatabaseLeavesTheFramesInTheLogUntilAFoldGoesThrough) {
    Harness h;
    PreferenceStore store(h.dataDir());
    store.AttachTo(h.engine());
    Peek other(store.path());
    store.SetInt("frame", 0);
    ASSERT_TRUE(store.Save());

    // Takes SQLite's write lock, so folds fail while the lock is held. Appending goes to a
    // separate file and is not held up.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    // Ten frames more than the interval, so a fold falls due and fails while frames keep coming.
    const int frames = static_cast<int>(PreferenceStore::kFoldRecords) + 10;
    for (int f = 1; f <= frames; ++f) {
        store.SetInt("frame", f);
        h.Step();
        ASSERT_FALSE(store.hasPending()) << "in the log, frame " << f;
    }
    EXPECT_EQ(h.LogCount("commit to"), 1u) << "the fold failed once, said once";
    // Save promises the database, not just the log, so it has to fail here. The trouble is already
    // known, so no second line is logged.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(h.LogCount("commit to"), 1u);
    {
        // The newest frame is not in the database yet, so this store can only have it from the
        // log.
        PreferenceStore reader(h.dataDir());
        EXPECT_EQ(reader.GetInt("frame"), frames);
    }

    // With the lock gone, a single Save brings the whole backlog into the database and reports the
    // recovery.
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(other.Int("frame"), frames);
    EXPECT_TRUE(h.LogContains("committed again after"));
}

TEST(FrameLogTest, ALogThatCannotBeFoldedAtOpenGoesOnAfterItsRecords) {
    Harness h;
    std::string path;
    {
        PreferenceStore store(h.dataDir());
        path = store.path();
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Commit());
        store.Abandon();
    }
    Peek other(path);
    // The lock is taken before the store opens, so replay works but the fold that normally follows
    // it can't.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    {
        PreferenceStore store(h.dataDir());
        EXPECT_TRUE(store.framesLogged());
        EXPECT_EQ(store.GetInt("a"), 1);
        // The first session's record is still waiting, since its fold did not go through.
        EXPECT_GT(store.unfoldedCount(), 0u);
        store.SetInt("b", 2);
        // Has to be added behind the old record. Starting the log over would lose "a", which is
        // nowhere else yet.
        ASSERT_TRUE(store.Commit());
        store.Abandon();
    }
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    PreferenceStore reopened(h.dataDir());
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetInt("b"), 2);
    // The lock is free, so opening has folded both sessions' records into the database.
    EXPECT_EQ(other.Int("a"), 1);
    EXPECT_EQ(other.Int("b"), 2);
}

// A session that cannot open the database for writing at first plays the
// log's frames; once it saves, they are its own and the log is not
// replayed over what it saved since.
TEST(FrameLogTest, ARetryingStoreTakesTheLogsFramesAsItsOwnWrites) {
    Harness h;
    {
        PreferenceStore store(h.dataDir());
        store.SetInt("x", 1);
        ASSERT_TRUE(store.Save());
        store.SetInt("x", 2);
        store.SetInt("framed", 1);
        ASSERT_TRUE(store.Commit());
        store.Abandon();
    }
    // Made after the first store is closed and before the second one opens, so only the later
    // stores go through it. Being declared first, it also outlives them.
    FaultVfs vfs;
    vfs.Set(FaultVfs::Fault::Full);
    {
        PreferenceStore store(h.dataDir());
        store.AttachTo(h.engine());
        ASSERT_TRUE(store.retrying());
        EXPECT_FALSE(store.framesLogged());
        // The log can be read even now, so its frame wins over the x = 1 saved in the database.
        EXPECT_EQ(store.GetInt("x"), 2);
        EXPECT_EQ(store.GetInt("framed"), 1);
        // A step under the fault; the store has to keep its values and go on trying.
        h.Step();
        vfs.Set(FaultVfs::Fault::None);
        store.SetInt("x", 5);
        // The disk has room again, so this step opens the database and commits the log's frame
        // together with the new value.
        h.Step();
        EXPECT_FALSE(store.hasPending());
        store.Abandon();
    }
    PreferenceStore reopened(h.dataDir());
    // The old log still says x = 2. Replaying it over the newer save would bring that back.
    EXPECT_EQ(reopened.GetInt("x"), 5);
    EXPECT_EQ(reopened.GetInt("framed"), 1);
}

// Runs frames up to the point where each trigger should fold, and looks into the database from
// outside before and after.
TEST(FrameLogTest, FoldsPutTheFramesInTheDatabaseFile) {
    struct Fold {
        const char* name;
        std::function<void(Harness&, PreferenceStore&)> after;
        int frames;
    };
    const int interval = static_cast<int>(PreferenceStore::kFoldRecords);
    // The interval case needs no trigger, because its last frame is itself the one that folds. The
    // others stop at 3 frames, so that only the trigger can be the cause.
    const Fold folds[] = {
        {"Save", [](Harness&, PreferenceStore& s) { EXPECT_TRUE(s.Save()); }, 3},
        {"the fold interval", [](Harness&, PreferenceStore&) {}, interval},
        {"pause", [](Harness& h, PreferenceStore&) { h.engine().SendApplicationPause(true); }, 3},
        {"quit", [](Harness& h, PreferenceStore&) { h.engine().SendApplicationQuit(); }, 3},
        {"detach", [](Harness&, PreferenceStore& s) { s.Detach(); }, 3},
    };
    for (const Fold& f : folds) {
        SCOPED_TRACE(f.name);
        Harness h;
        PreferenceStore store(h.dataDir());
        store.AttachTo(h.engine());
        Peek peek(store.path());
        for (int i = 1; i <= f.frames; ++i) {
            store.SetFloat("playTime", static_cast<float>(i));
            store.SetInt("frame", i);
            h.Step();
            if (i < f.frames) {
                // Up to the last frame the database has to lag behind, or the fold checked below
                // would prove nothing.
                EXPECT_NE(peek.Int("frame"), i) << "folded early, at frame " << i;
            }
        }
        f.after(h, store);
        EXPECT_EQ(peek.Int("frame"), f.frames);
        // A float is stored as its bit pattern, so the row for 3.0f holds the integer 0x40400000
        // and not 3.
        EXPECT_EQ(peek.Int("playTime"), std::bit_cast<uint32_t>(static_cast<float>(f.frames)));
        EXPECT_EQ(store.unfoldedCount(), 0u);
        EXPECT_EQ(fs::file_size(LogPath(store)), 32u);
    }
}

TEST(FrameLogTest, ASecondStoreOnTheFolderCommitsStraightToTheDatabase) {
    Harness h;
    // Lends only its engine, so the two stores can be stepped one at a time. Both use the folder
    // of h.
    Harness other;
    {
        PreferenceStore first(h.dataDir());
        first.AttachTo(h.engine());
        ASSERT_TRUE(first.framesLogged());
        first.SetInt("a", 1);
        h.Step();

        PreferenceStore second(h.dataDir());
        second.AttachTo(other.engine());
        // The first store holds the log, so this one has to commit each step to the database.
        EXPECT_FALSE(second.framesLogged());
        EXPECT_EQ(second.GetInt("a"), 1) << "sees the first store's newest frame";
        second.SetInt("b", 2);
        other.Step();
        EXPECT_FALSE(second.hasPending());
        Peek peek(second.path());
        EXPECT_EQ(peek.Int("b"), 2);

        // The first store goes on through its log after the database has changed under it. Its
        // next fold must add "a" without wiping the other store's "b".
        first.SetInt("a", 3);
        h.Step();
    }
    PreferenceStore reopened(h.dataDir());
    EXPECT_EQ(reopened.GetInt("a"), 3);
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

namespace {

// Points the store's open log file at /dev/full, so its next write fails as
// on a full disk. The lock goes with the old file.
bool FillTheLogsDisk(const std::string& log) {
    // The links under /proc/self/fd show resolved paths, so the log's path has to be resolved
    // before comparing.
    const std::string target = fs::canonical(log).string();
    DIR* d = opendir("/proc/self/fd");
    if (!d) return false;
    int fd = -1;
    while (dirent* e = readdir(d)) {
        char buf[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        // readlink adds no terminating zero, which is why the text is built from n.
        const ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
        if (n > 0 && std::string(buf, static_cast<size_t>(n)) == target) fd = std::atoi(e->d_name);
    }
    closedir(d);
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || full < 0) return false;
    // dup2 puts /dev/full behind the same descriptor number, so the store keeps using its number
    // and notices nothing until it writes. The copy stays open when full is closed.
    const bool ok = dup2(full, fd) == fd;
    close(full);
    return ok;
}

}  // namespace

TEST(FrameLogTest, AFullDiskOnAppendCommitsTheFrameToTheDatabaseInstead) {
    Harness h;
    FaultVfs vfs;
    {
        PreferenceStore store(h.dataDir());
        store.AttachTo(h.engine());
        // Goes to the log while that still works, so it is not in the database when the log begins
        // to fail.
        store.SetInt("early", 1);
        h.Step();
        ASSERT_TRUE(FillTheLogsDisk(LogPath(store)));
        Peek peek(store.path());

        store.SetInt("frame", 1);
        h.Step();
        // The append failed, yet nothing is pending: the same step has committed the frame to the
        // database.
        EXPECT_FALSE(store.hasPending());
        EXPECT_EQ(peek.Int("frame"), 1);
        EXPECT_EQ(peek.Int("early"), 1) << "the frames in the log go with it";
        EXPECT_EQ(h.LogCount("cannot append a frame"), 1u);

        // The database's disk full too: the frame stays pending, and is
        // committed once there is room.
        vfs.Set(FaultVfs::Fault::Full);
        store.SetInt("frame", 2);
        h.Step();
        EXPECT_TRUE(store.hasPending());
        // Reads are answered from memory, so the value is there though no disk has it.
        EXPECT_EQ(store.GetInt("frame"), 2);
        vfs.Set(FaultVfs::Fault::None);
        // Each of these frames has to be in the database right after its step, whether or not the
        // store tries the log first.
        for (int f = 3; f <= 6; ++f) {
            store.SetInt("frame", f);
            h.Step();
            EXPECT_FALSE(store.hasPending()) << f;
            EXPECT_EQ(peek.Int("frame"), f);
        }
        EXPECT_FALSE(store.framesLogged()) << "a log that keeps failing is given up";
        EXPECT_EQ(h.LogCount("from now on each frame is committed"), 1u);
        // The count is still 1, so the later failures were not reported one by one.
        EXPECT_EQ(h.LogCount("cannot append a frame"), 1u);
    }
    PreferenceStore reopened(h.dataDir());
    EXPECT_EQ(reopened.GetInt("frame"), 6);
    EXPECT_EQ(reopened.GetInt("early"), 1);
}

TEST(FrameLogTest, ReadOnlyAndMemoryStoresMakeNoLogButReadOne) {
    Harness h;
    {
        // Nothing has been stored in this folder yet, and a read-only store must not leave a log
        // behind in it.
        PreferenceStore ro(h.dataDir(), PreferenceStore::Access::ReadOnly);
        EXPECT_FALSE(fs::exists(LogPath(h.dataDir())));
    }
    {
        PreferenceStore store(h.dataDir());
        store.SetInt("saved", 1);
        ASSERT_TRUE(store.Save());
        // Committed but not saved, so this value is only in the log when the read-only store
        // opens.
        store.SetInt("framed", 2);
        ASSERT_TRUE(store.Commit());
        store.Abandon();
    }
    PreferenceStore ro(h.dataDir(), PreferenceStore::Access::ReadOnly);
    EXPECT_FALSE(ro.framesLogged());
    EXPECT_EQ(ro.GetInt("saved"), 1);
    EXPECT_EQ(ro.GetInt("framed"), 2) << "the newest frames are in the log";
    // Constructed without a folder, so there is no place for a log.
    PreferenceStore memory;
    EXPECT_FALSE(memory.framesLogged());
}

TEST(FrameLogTest, ADamagedDatabaseTakesItsLogAside) {
    Harness h;
    std::string path;
    {
        PreferenceStore store(h.dataDir());
        path = store.path();
        store.SetString("old", std::string(5000, 'o'));
        ASSERT_TRUE(store.Save());
        // This record is whole and would replay well; it has to be set aside because its database
        // is gone.
        store.SetInt("framed", 1);
        ASSERT_TRUE(store.Commit());
        store.Abandon();
    }
    // Only the database is overwritten. The log beside it stays as the first store left it.
    WriteWhole(path, "not a database at all, this is text\n");
    PreferenceStore fresh(h.dataDir());
    ASSERT_FALSE(fresh.damagedPath().empty());
    // The log keeps its suffix behind the damaged file's new name, so the two can still be
    // matched.
    EXPECT_TRUE(fs::exists(fresh.damagedPath() + PreferenceStore::kFrameLogSuffix));
    EXPECT_EQ(fresh.size(), 0u) << "the damaged file's frames are not replayed";
    // The fresh database starts a log of its own, with no records in it.
    EXPECT_TRUE(fresh.framesLogged());
    EXPECT_EQ(fs::file_size(LogPath(fresh)), 32u);
}

// Random damage anywhere past the header: the store opens, and what it finds
// is exactly the frames before the first damaged record, each whole.
TEST(FrameLogTest, RandomDamageAlwaysLeavesAWholePrefixOfTheFrames) {
    constexpr int kFramesWritten = 8;
    TempDir dir;
    std::string log, pristine;
    {
        PreferenceStore store(dir.path());
        store.SetInt("frame", 0);
        ASSERT_TRUE(store.Save());
        log = LogPath(store);
        for (int f = 1; f <= kFramesWritten; ++f) {
            store.SetInt("frame", f);
            // The texts grow from 7 to 56 bytes, so the records differ in length and a wrong step
            // from one to the next would show.
            store.SetString("k" + std::to_string(f), std::string(static_cast<size_t>(f * 7), 'x'));
            // A deletion halfway makes the expected keys depend on how many frames are kept, not
            // just on the highest one.
            if (f == 5) store.DeleteKey("k2");
            ASSERT_TRUE(store.Commit());
        }
        pristine = ReadWhole(log);
        store.Abandon();
    }
    const std::string db = dir.path() + "/" + PreferenceStore::kFileName;
    // The store is closed, so this copy is complete. Each round starts from it.
    const std::string pristineDb = ReadWhole(db);
    ASSERT_FALSE(fs::exists(db + "-wal") && fs::file_size(db + "-wal") > 0)
        << "the test restores the database file alone";
    const std::vector<size_t> at = RecordOffsets(pristine);
    ASSERT_EQ(at.size(), static_cast<size_t>(kFramesWritten));
    // The fixed seed makes a failing round fail again in the same way.
    std::mt19937 rng(7);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string bytes = pristine;
        // Holds the position of the earliest damage; the file's length stands for none.
        size_t first = bytes.size();
        if (round % 3 == 0) {
            // The cut falls anywhere from byte 32 to the last one, so at least the header is left
            // and at least one byte is lost.
            first = 32 + rng() % (bytes.size() - 32);
            bytes.resize(first);
        } else {
            for (int n = 0; n < 1 + round % 4; ++n) {
                const size_t p = 32 + rng() % (bytes.size() - 32);
                // The XOR value lies between 1 and 255, never 0, so each hit changes its byte.
                bytes[p] = static_cast<char>(bytes[p] ^ (1 + rng() % 255));
                first = std::min(first, p);
            }
        }
        // Frames wholly before the first damaged byte are kept.
        int intact = 0;
        // A record ends where the next begins, and the last one at the end of the file. With
        // records at 32 and 72 and damage at 100, the first ends at 72 and counts, while the
        // second does not.
        while (intact < kFramesWritten &&
               (intact + 1 < kFramesWritten ? at[static_cast<size_t>(intact) + 1]
                                            : pristine.size()) <= first)
            ++intact;
        // The round before has folded its frames into the database, so the copy must go back
        // first. A left-over -wal would put newer pages on top of it.
        WriteWhole(db, pristineDb);
        fs::remove(db + "-wal");
        fs::remove(db + "-shm");
        WriteWhole(log, bytes);

        PreferenceStore reopened(dir.path());
        const int frame = reopened.GetInt("frame", -1);
        EXPECT_EQ(frame, intact);
        for (int f = 1; f <= kFramesWritten; ++f) {
            // "k2" lives from frame 2 to frame 4. With 4 frames kept, k1 to k4 exist; with 6 kept,
            // it is all of k1 to k6 except k2.
            const bool expected = f <= frame && !(f == 2 && frame >= 5);
            EXPECT_EQ(reopened.HasKey("k" + std::to_string(f)), expected) << f;
        }
        reopened.Abandon();
    }
}

TEST(FrameLogTest, ALogThatCannotBeCreatedLeavesEachFrameToTheDatabase) {
    Harness h;
    // A directory can't be opened for writing as a file, so creating the log fails while the
    // database beside it works.
    fs::create_directories(LogPath(h.dataDir()));  // in the log's way
    {
        PreferenceStore store(h.dataDir());
        store.AttachTo(h.engine());
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.framesLogged());
        EXPECT_EQ(h.LogCount("cannot open " + LogPath(h.dataDir())), 1u);
        Peek peek(store.path());
        store.SetInt("frame", 1);
        h.Step();
        EXPECT_FALSE(store.hasPending());
        // One step is enough to bring the frame into the database, as no log is there to take it.
        EXPECT_EQ(peek.Int("frame"), 1);
        // Drops the store as a kill would, so the reopened one can only find what the step itself
        // committed.
        store.Abandon();
    }
    PreferenceStore reopened(h.dataDir());
    EXPECT_EQ(reopened.GetInt("frame"), 1);
}

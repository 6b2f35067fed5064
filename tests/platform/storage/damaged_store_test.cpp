/*
 * Gives the preference store files it cannot use and checks what it makes of them: unreadable
 * databases, single unreadable rows and a folder path that is really a plain file. A table of
 * damages drives the main test: an entry puts its files in place, the test copies their bytes,
 * opens a store over them and compares what was moved aside with the copy. The noise comes from
 * fixed seeds, so a test can rebuild the expected bytes instead of keeping them. Moved files carry
 * the time in their names, and the harness clock makes those names predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/storage/preference_store.h"
#include "platform/storage/store_test_util.h"
#include "platform/testing/harness.h"

namespace {

namespace fs = std::filesystem;

// The harness clock starts at 2026-01-01 00:00:00 UTC.
constexpr const char* kStamp = ".damaged-20260101T000000Z";

// The output of mt19937 is fixed by the standard, so the same n and seed give the same bytes on
// each run and platform. One draw is spent per byte and its low 8 bits are kept.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

// Works on the file through a plain SQLite connection, behind the store's back. A failed ASSERT
// returns from this helper alone, so a caller that must stop has to check HasFatalFailure().
void RawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A healthy store of many pages, closed, so its file can then be damaged.
void HealthyStore(const std::string& folder) {
    PreferenceStore store(folder);
    // 400 values of 300 bytes come to 120000 bytes, far beyond the first 8192 that the overwriting
    // case leaves alone.
    for (int i = 0; i < 400; ++i)
        store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    ASSERT_TRUE(store.Save());
}

// make gets the folder for cases that begin with a real store, and the database path for those
// that write the file directly.
struct Damage {
    const char* name;
    std::function<void(const std::string& folder, const std::string& path)> make;
};

const Damage kDamages[] = {
    {"random bytes",
     [](const std::string&, const std::string& p) { WriteWhole(p, RandomBytes(8192, 1)); }},
    {"a text file",
     [](const std::string&, const std::string& p) { WriteWhole(p, "not a database\n"); }},
    {"cut inside the header",
     [](const std::string& f, const std::string& p) {
         HealthyStore(f);
         // An SQLite header is 100 bytes long, so only half of it is left.
         fs::resize_file(p, 50);
     }},
    {"truncated",
     [](const std::string& f, const std::string& p) {
         HealthyStore(f);
         ASSERT_FALSE(fs::exists(p + "-wal")) << "the test needs everything in the main file";
         // The header survives this cut, but it describes more pages than the file still has.
         fs::resize_file(p, fs::file_size(p) * 2 / 5);
     }},
    {"pages overwritten",
     [](const std::string& f, const std::string& p) {
         HealthyStore(f);
         std::string bytes = ReadWhole(p);
         // Noise runs from byte 8192 to the end, so the length and the header stay right and the
         // damage shows only further in.
         const std::string noise = RandomBytes(bytes.size() - 8192, 2);
         bytes.replace(8192, noise.size(), noise);
         WriteWhole(p, bytes);
     }},
    {"another program's database",
     [](const std::string&, const std::string& p) {
         // A valid SQLite file, but one without a prefs table.
         RawSql(p, "CREATE TABLE other(x); INSERT INTO other VALUES(1);");
     }},
    {"wrong columns",
     [](const std::string&, const std::string& p) {
         RawSql(p, "CREATE TABLE prefs(k TEXT PRIMARY KEY, v); PRAGMA user_version = 1;");
     }},
    {"a version that never was",
     [](const std::string&, const std::string& p) {
         // The columns are usable here; only the negative user_version is out of place.
         RawSql(
             p,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB) "
             "WITHOUT ROWID; PRAGMA user_version = -3;");
     }},
    {"random bytes with -wal and -shm",
     [](const std::string&, const std::string& p) {
         WriteWhole(p, RandomBytes(4096, 3));
         WriteWhole(p + "-wal", RandomBytes(5000, 4));
         WriteWhole(p + "-shm", RandomBytes(32768, 5));
     }},
};

}  // namespace

TEST(DamagedPreferencesTest, UnreadableDatabaseIsMovedAsideAndTheStoreStartsEmpty) {
    for (const auto& d : kDamages) {
        SCOPED_TRACE(d.name);
        Harness h;
        const std::string path = h.dataDir() + "/prefs.sqlite3";
        d.make(h.dataDir(), path);
        // A failed ASSERT inside make only leaves the lambda, so the test has to stop here itself.
        if (HasFatalFailure()) return;
        // The copies must be taken before the store opens, because opening moves the files.
        const std::string before = ReadWhole(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string beforeWal = hadWal ? ReadWhole(path + "-wal") : "";
        h.ClearLog();

        const std::string damaged = path + kStamp;
        {
            PreferenceStore store(h.dataDir());
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(store.size(), 0u);
            EXPECT_EQ(store.damagedPath(), damaged);
            // The damaged file is kept exactly as it was found.
            ASSERT_TRUE(fs::exists(damaged));
            EXPECT_TRUE(ReadWhole(damaged) == before);
            if (hadWal) {
                EXPECT_TRUE(ReadWhole(damaged + "-wal") == beforeWal);
                // The -shm is only an index of the -wal; SQLite rebuilds it on
                // open, so it is kept beside it but not byte for byte.
                EXPECT_TRUE(fs::exists(damaged + "-shm"));
            }
            // The fresh database may have a -wal of its own; only one with the old content is an
            // error.
            EXPECT_FALSE(fs::exists(path + "-wal") && ReadWhole(path + "-wal") == beforeWal)
                << "the old -wal must not stay beside the fresh database";
            bool logged = false;
            for (const auto& l : h.log()) {
                logged = logged || (l.level == LogLevel::Error &&
                                    l.text.find("moved it to " + damaged) != std::string::npos);
            }
            EXPECT_TRUE(logged);

            // The fresh store is a working one.
            store.SetInt("TUTORIAL_1", 1);
            EXPECT_TRUE(store.Save());
        }
        // The second start must find a good database and leave the file moved aside earlier
        // untouched.
        PreferenceStore reopened(h.dataDir());
        EXPECT_EQ(reopened.GetInt("TUTORIAL_1"), 1);
        EXPECT_TRUE(reopened.damagedPath().empty());
        EXPECT_TRUE(ReadWhole(damaged) == before);
    }
}

TEST(DamagedPreferencesTest, SecondDamageInTheSameSecondKeepsBothFiles) {
    Harness h;
    const std::string path = h.dataDir() + "/prefs.sqlite3";
    WriteWhole(path, RandomBytes(3000, 10));
    { PreferenceStore store(h.dataDir()); }
    // The clock has not moved since the first damage, so both files want the same stamp and the
    // later one gets "-2".
    WriteWhole(path, RandomBytes(3000, 11));
    PreferenceStore store(h.dataDir());
    EXPECT_EQ(store.damagedPath(), path + kStamp + "-2");
    EXPECT_TRUE(ReadWhole(path + kStamp) == RandomBytes(3000, 10));
    EXPECT_TRUE(ReadWhole(path + kStamp + "-2") == RandomBytes(3000, 11));
}

// Each bad row breaks a different rule: 1099511627776 is 2^40 and does not fit an int32, 99 is no
// known type, a bool can't be 7, a text is stored as a number, -1 is no 32-bit pattern, and an int
// holds text.
TEST(DamagedPreferencesTest, UnreadableRowsAreSkippedAndTheRestLoads) {
    Harness h;
    const std::string path = h.dataDir() + "/prefs.sqlite3";
    {
        PreferenceStore store(h.dataDir());
        store.SetInt("good", 5);
        ASSERT_TRUE(store.Save());
    }
    // type: 1 int32, 3 float bits, 5 bool, 6 text.
    RawSql(path,
           "INSERT INTO prefs VALUES('big', 1, 1099511627776);"
           "INSERT INTO prefs VALUES('odd type', 99, 1);"
           "INSERT INTO prefs VALUES('bool seven', 5, 7);"
           "INSERT INTO prefs VALUES('text number', 6, 12);"
           "INSERT INTO prefs VALUES('float wide', 3, -1);"
           "INSERT INTO prefs VALUES('int text', 1, 'x');");
    {
        PreferenceStore store(h.dataDir());
        EXPECT_TRUE(store.damagedPath().empty());
        EXPECT_EQ(store.size(), 1u);
        EXPECT_EQ(store.GetInt("good"), 5);
        for (const char* key :
             {"big", "odd type", "bool seven", "text number", "float wide", "int text"}) {
            EXPECT_FALSE(store.HasKey(key)) << key;
            EXPECT_TRUE(h.LogContains(std::string("skipped the stored value of \"") + key)) << key;
        }
        // The key was never loaded, yet deleting it must still remove its row from the file.
        store.DeleteKey("big");
        store.SetString("odd type", "fixed");
        ASSERT_TRUE(store.Save());
    }
    Peek peek(path);
    // Seven rows less "big" make six: "good", the rewritten "odd type" and four unreadable rows,
    // which a save leaves in place.
    EXPECT_EQ(peek.Count(), 6);
    EXPECT_EQ(peek.Int("big"), std::nullopt);
    PreferenceStore store(h.dataDir());
    EXPECT_EQ(store.GetString("odd type"), "fixed");
}

TEST(DamagedPreferencesTest, FolderThatCannotBeUsedFallsBackToMemory) {
    Harness h;
    const std::string notAFolder = h.dataDir() + "/file";
    WriteWhole(notAFolder, "x");
    PreferenceStore store(notAFolder);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(h.LogContains("kept in memory"));
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    // Values work in memory, but Save has to admit that nothing reached a disk.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadWhole(notAFolder), "x");
}

/*
 * Checks what a store does when its file cannot be used as normal: a failing disk, read-only
 * access, a folder in the log's place, a newer schema version, an empty file. The usual course is
 * to save a player, snapshot the file's bytes, open a store under the obstacle, change a value,
 * then compare bytes and log lines. A failing disk leaves changes pending, and frames from
 * Harness::Step retry them; a read-only store holds them in memory and leaves the file alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/storage/fault_vfs.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/store_test_util.h"
#include "platform/testing/harness.h"

namespace {

namespace fs = std::filesystem;

// A saved player, closed cleanly: everything is in the main file.
void SavedPlayer(const std::string& folder) {
    PreferenceStore store(folder);
    store.SetInt("coin", 1234);
    store.SetString("name", "Sergeant");
    store.SetDouble("tick", 0.25);
    // ASSERT_TRUE returns from this helper alone, so a test that must stop when saving fails has
    // to ask HasFatalFailure() after the call.
    ASSERT_TRUE(store.Save());
}

bool NoDamagedFile(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().find(".damaged") != std::string::npos) return false;
    }
    return true;
}

size_t ErrorLines(const Harness& h) {
    size_t n = 0;
    for (const auto& l : h.log()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
}

}  // namespace

TEST(UnavailablePreferencesTest, AFailingDiskAtStartKeepsTheFileAndRetriesUntilItCanSave) {
    struct Case {
        const char* name;
        FaultVfs::Fault fault;
        const char* line;
    };
    const Case cases[] = {
        {"full disk", FaultVfs::Fault::Full,
         "the disk is full: nothing will be saved this session"},
        {"I/O error", FaultVfs::Fault::IoError,
         "the disk reports an I/O error: nothing will be saved this session"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        SavedPlayer(h.dataDir());
        if (HasFatalFailure()) return;
        const std::string path = h.dataDir() + "/prefs.sqlite3";
        const std::string before = ReadWhole(path);
        {
            // Locals are destroyed in reverse order, so the store closes while the VFS still
            // exists. The fault is set after SavedPlayer has finished, so it meets an intact file.
            FaultVfs vfs;
            vfs.Set(c.fault);
            h.ClearLog();
            PreferenceStore store(h.dataDir());
            store.AttachTo(h.engine());
            EXPECT_FALSE(store.persistent());
            EXPECT_TRUE(store.retrying());
            EXPECT_FALSE(store.readOnly());
            // What was saved is played; nothing was set aside.
            EXPECT_EQ(store.GetInt("coin"), 1234);
            EXPECT_EQ(store.GetString("name"), "Sergeant");
            EXPECT_EQ(store.GetDouble("tick"), 0.25);
            EXPECT_TRUE(store.damagedPath().empty());
            EXPECT_TRUE(NoDamagedFile(h.dataDir()));
            EXPECT_TRUE(h.LogContains(c.line)) << (h.log().empty() ? "" : h.log()[0].text);
            EXPECT_TRUE(h.LogContains("playing with the stored values"));
            EXPECT_EQ(ErrorLines(h), 1u);

            // Commits fail and are tried again each frame, logged once.
            store.SetInt("coin", 5000);
            h.Step(10);
            EXPECT_TRUE(store.hasPending());
            EXPECT_FALSE(store.Save());
            EXPECT_EQ(h.LogCount("commit to"), 1u);
            // Compared inside EXPECT_TRUE so that a mismatch does not print the whole database
            // file.
            EXPECT_TRUE(ReadWhole(path) == before);

            // Space is back: the next frame saves.
            vfs.Set(FaultVfs::Fault::None);
            // No new set is needed: the pending 5000 from the failed commits is what this frame
            // writes.
            h.Step();
            EXPECT_FALSE(store.hasPending());
            EXPECT_TRUE(store.persistent());
            EXPECT_TRUE(store.Save());
        }
        // Opened after the store and the VFS are gone, so the values come from the file. The old
        // name beside the new coin shows that the late save kept the rest.
        PreferenceStore reopened(h.dataDir());
        EXPECT_EQ(reopened.GetInt("coin"), 5000);
        EXPECT_EQ(reopened.GetString("name"), "Sergeant");
    }
}

TEST(UnavailablePreferencesTest, ANewStoreOnAFullDiskIsCreatedOnceThereIsRoom) {
    Harness h;
    FaultVfs vfs;
    vfs.Set(FaultVfs::Fault::Full);
    PreferenceStore store(h.dataDir());
    store.AttachTo(h.engine());
    EXPECT_TRUE(store.retrying());
    EXPECT_TRUE(h.LogContains("the disk is full: nothing will be saved this session"));
    store.SetInt("TUTORIAL_1", 1);
    h.Step(3);
    EXPECT_TRUE(store.hasPending());
    vfs.Set(FaultVfs::Fault::None);
    h.Step();
    EXPECT_FALSE(store.hasPending());
    // Reads through a second connection while the store is still open, so the value must have been
    // committed. A missing row gives an empty optional, which does not equal 1.
    Peek peek(store.path());
    EXPECT_EQ(peek.Int("TUTORIAL_1"), 1);
}

TEST(UnavailablePreferencesTest, AReadOnlyStorePlaysTheStoredValuesAndWritesNothing) {
    Harness h;
    SavedPlayer(h.dataDir());
    const std::string path = h.dataDir() + "/prefs.sqlite3";
    const std::string before = ReadWhole(path);
    h.ClearLog();
    {
        // The flag asks for read-only access whatever the file modes are, so this also runs as
        // root, where the permission test below is skipped.
        PreferenceStore store(h.dataDir(), PreferenceStore::Access::ReadOnly);
        store.AttachTo(h.engine());
        EXPECT_TRUE(store.readOnly());
        EXPECT_FALSE(store.retrying());
        EXPECT_EQ(store.GetInt("coin"), 1234);
        EXPECT_EQ(store.GetString("name"), "Sergeant");
        EXPECT_TRUE(
            h.LogContains("the preferences cannot be written: nothing will be saved this session"));
        EXPECT_EQ(ErrorLines(h), 1u);
        store.SetInt("coin", 1);
        EXPECT_EQ(store.GetInt("coin"), 1);
        h.Step(5);
        // Unlike on a full disk, the change does not count as pending, so there is nothing for
        // later frames to retry.
        EXPECT_FALSE(store.hasPending());
        EXPECT_FALSE(store.Save());
    }
    // Counted after the store is destroyed: closing with an unsaved change must not log a second
    // error.
    EXPECT_EQ(ErrorLines(h), 1u) << "said once";
    EXPECT_TRUE(ReadWhole(path) == before);
    PreferenceStore reopened(h.dataDir());
    EXPECT_EQ(reopened.GetInt("coin"), 1234);
}

TEST(UnavailablePreferencesTest, AFolderInTheLogsPlaceStillPlaysTheStoredValues) {
    Harness h;
    SavedPlayer(h.dataDir());
    const std::string path = h.dataDir() + "/prefs.sqlite3";
    const std::string before = ReadWhole(path);
    // SQLite keeps its write-ahead log in a file named after the database plus -wal. A folder of
    // that name keeps the log from being opened, though the database file itself is intact.
    fs::create_directory(path + "-wal");
    h.ClearLog();
    {
        PreferenceStore store(h.dataDir());
        store.AttachTo(h.engine());
        EXPECT_EQ(store.GetInt("coin"), 1234);
        EXPECT_EQ(store.GetString("name"), "Sergeant");
        EXPECT_TRUE(h.LogContains("playing with the stored values"));
        EXPECT_EQ(ErrorLines(h), 1u);
        store.SetInt("coin", 1);
        h.Step(3);
    }
    EXPECT_TRUE(ReadWhole(path) == before);
    fs::remove(path + "-wal");
    PreferenceStore reopened(h.dataDir());
    EXPECT_EQ(reopened.GetInt("coin"), 1234);
}

TEST(UnavailablePreferencesTest, AFileAndFolderWithoutWritePermissionAreOpenedReadOnly) {
    Harness h;
    SavedPlayer(h.dataDir());
    const std::string folder = h.dataDir() + "/locked";
    fs::create_directory(folder);
    // Moving this one file is enough because the clean close left no data in a separate log.
    fs::rename(h.dataDir() + "/prefs.sqlite3", folder + "/prefs.sqlite3");
    const std::string path = folder + "/prefs.sqlite3";
    ::chmod(path.c_str(), 0444);
    ::chmod(folder.c_str(), 0555);
    // Root passes the W_OK check whatever the mode says and could still write, so the test would
    // prove nothing.
    const bool bites = ::access(path.c_str(), W_OK) != 0;
    if (!bites) {
        ::chmod(folder.c_str(), 0755);
        GTEST_SKIP() << "file modes do not bind this user (root); the read-only open is tested "
                        "through its flag";
    }
    // The checks from here on are EXPECTs, so a failure still lets the test reach the chmod calls
    // at the end. Without write permission on the folder, an ordinary user could not delete its
    // contents.
    const std::string before = ReadWhole(path);
    {
        PreferenceStore store(folder);
        EXPECT_TRUE(store.readOnly());
        EXPECT_EQ(store.GetInt("coin"), 1234);
        EXPECT_TRUE(h.LogContains("nothing will be saved this session"));
        store.SetInt("coin", 9);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(ReadWhole(path) == before);
    ::chmod(folder.c_str(), 0755);
    ::chmod(path.c_str(), 0644);
}

TEST(UnavailablePreferencesTest, AStoreOfANewerVersionIsLeftUntouched) {
    Harness h;
    SavedPlayer(h.dataDir());
    const std::string path = h.dataDir() + "/prefs.sqlite3";
    {
        // user_version is a number SQLite keeps in the database header for the application. The
        // block closes this connection before the snapshot, so the new number is part of the bytes
        // compared later.
        Peek peek(path);
        ASSERT_TRUE(peek.Exec("PRAGMA user_version = 2"));
    }
    const std::string before = ReadWhole(path);
    h.ClearLog();
    {
        PreferenceStore store(h.dataDir());
        store.AttachTo(h.engine());
        EXPECT_TRUE(store.readOnly());
        EXPECT_FALSE(store.persistent());
        // Unlike in the other read-only cases, the stored values are not used: coin and name are
        // in the file, yet size() is 0.
        EXPECT_EQ(store.size(), 0u) << "played from the defaults";
        EXPECT_TRUE(store.damagedPath().empty());
        EXPECT_TRUE(h.LogContains("was made by a newer version of the game (schema version 2)"));
        EXPECT_EQ(ErrorLines(h), 1u);
        store.SetInt("coin", 7);
        h.Step(3);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(ReadWhole(path) == before);
    EXPECT_TRUE(NoDamagedFile(h.dataDir()));
    EXPECT_FALSE(fs::exists(path + "-wal"));
}

TEST(UnavailablePreferencesTest, AnEmptyFileIsSaidToStartANewPlayer) {
    // SQLite takes a 1-byte file for an empty one as well.
    const struct {
        const char* contents;
        const char* log;
    } cases[] = {{"", "is empty (0 bytes); started with empty preferences"},
                 {"S", "is empty (1 byte); started with empty preferences"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        Harness h;
        const std::string path = h.dataDir() + "/prefs.sqlite3";
        WriteWhole(path, c.contents);
        PreferenceStore store(h.dataDir());
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(h.LogCount(c.log), 1u);
        store.SetInt("a", 1);
        EXPECT_TRUE(store.Save());
        // A second Harness brings its own log, so the line from the first opening cannot be
        // mistaken for a new one. The file is still the one in h's folder.
        Harness quiet;
        PreferenceStore again(h.dataDir());
        EXPECT_EQ(again.GetInt("a"), 1);
        EXPECT_FALSE(quiet.LogContains("is empty"));
    }
}

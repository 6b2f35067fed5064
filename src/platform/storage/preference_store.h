#pragma once
// The player's preferences: typed values under text keys.
//
// Writes land in memory at once. At the end of each frame the frame's
// changes are appended as one checksummed record to prefs.sqlite3-frames, a
// log beside the database: one write call, no wait for the disk, where a
// SQLite transaction each frame cost a battle frame about 40 % of its time.
// A kill cannot undo a finished write, so the frame is kept, and a record
// cut short is recognised and dropped whole. Every 120 records, past 256 KiB,
// on Save, on pause, on quit and when the store detaches or closes,
// everything since the last fold goes to prefs.sqlite3 in one transaction
// and the log starts over; opening replays the log's whole records and folds
// them at once. The database notes which log generation it holds (its
// application_id), so records folded already, or written over a fold a power
// cut undid, are never replayed: a crash leaves the whole frame or none of
// it, a power cut may lose the last frames, never half of one.
//
// The log is one store's at a time (a lock on the file). A second store on
// the folder, and a session that cannot create or lock the log, reads its
// records and commits each frame straight to prefs.sqlite3, as does a store
// whose log stops taking writes (a full disk, after one line).
//
// A read of a key stored under another type returns the caller's default.
//
// A database SQLite calls damaged is moved aside as
// prefs.sqlite3.damaged-<UTC time> (with its -wal, -shm and -frames) and the
// store starts empty: the player starts over instead of the game failing to
// start, and the old file stays for a later look. A commit that fails is
// logged and its writes stay pending for the next try (a fold that fails
// leaves its frames in the log, folded at the next chance).
//
// A file that is fine but cannot be used now is never moved and never
// overwritten with less than it holds:
// - a full disk, an I/O error, a busy file: the stored values are read as far
//   as they can be and the session plays in memory; the open and the commit
//   are tried again at each commit, and only when the values were read;
// - a read-only file or folder: the stored values are played, nothing is saved;
// - a store made by a newer version: left untouched, the session plays from
//   the defaults and nothing is saved.
// Each of these says so in one line, and writes no frame log (one left
// behind is read, so its frames are played).
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

struct sqlite3;
struct sqlite3_stmt;

class PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    // The frame log, beside the database file.
    static constexpr const char* kFrameLogSuffix = "-frames";
    // Records appended, or bytes in the log, past which the frames are folded
    // into the database.
    static constexpr uint32_t kFoldRecords = 120;
    static constexpr uint64_t kFoldBytes = 256 * 1024;

    // Kept in memory only: nothing reaches a disk and Save reports false.
    PreferenceStore();
    enum class Access { ReadWrite, ReadOnly };
    // Opens (or creates) <folder>/prefs.sqlite3; the folder is created when
    // missing. ReadOnly reads the stored values and never writes, as for a
    // file or folder the player cannot write.
    explicit PreferenceStore(const std::string& folder, Access access = Access::ReadWrite);
    // Commits what is pending, detaches from the engine, leaves PlayerPrefs.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(std::string_view key, int32_t value);
    void SetLong(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetDouble(std::string_view key, double value);
    void SetBool(std::string_view key, bool value);
    void SetString(std::string_view key, std::string_view value);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    double GetDouble(std::string_view key, double defaultValue = 0.0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    size_t size() const { return values_.size(); }
    // A stored value; the index order is int, long, float, double, bool, text.
    using Value = std::variant<int32_t, int64_t, float, double, bool, std::string>;
    // Every value by key, and the keys written or deleted since the last
    // commit (a deleted key is no longer among the values). For dumps and tests.
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    std::vector<std::string> PendingKeys() const;

    // Folds the log into the database and waits for the disk. True only when
    // every write so far is in the database; false for a store without one.
    bool Save();
    // As a crash leaves it: the writes not yet committed are dropped, the
    // store detaches and writes nothing more (the log's records stay).
    void Abandon();
    // The end-of-frame commit: the frame's record appended to the log, or,
    // without one, one transaction; no wait for the disk (a crash of the game
    // loses nothing committed; a power cut may lose the last frames, never
    // half of one). True when every write is in the log or the database.
    bool Commit();
    // Everything committed to the log goes to the database in one
    // transaction, and the log starts over. True when it is all there.
    bool Fold();

    // Commits at the end of every frame and on pause (Commit hooks) and on
    // quit (durably). Attaching again moves the store to the new engine.
    void AttachTo(Engine& engine);
    // Detaches and folds.
    void Detach();
    bool attached() const;

    // True when backed by a database file.
    bool persistent() const { return db_ != nullptr; }
    // True for a session that never writes its file (read-only, newer version).
    bool readOnly() const { return readOnly_; }
    // True while the file could not be opened for writing and is tried again
    // at each commit.
    bool retrying() const { return retryOpen_ && db_ == nullptr; }
    // Writes not yet committed (to the log or the database).
    bool hasPending() const { return clearAll_ || !dirty_.empty(); }
    // True while this store appends its frames to the log.
    bool framesLogged() const;
    // Keys in the log not yet folded into the database.
    size_t unfoldedCount() const { return unfolded_.size() + (unfoldedClearAll_ ? 1 : 0); }
    // Changes whenever a value is written, deleted or cleared; unique across
    // every store of the process, so a revision seen once means this store
    // has held the same values since.
    uint64_t revision() const { return revision_; }
    // The database file; empty for a store kept in memory.
    const std::string& path() const { return path_; }
    // Where a damaged database was moved this run; empty when none was.
    const std::string& damagedPath() const { return damagedPath_; }

  private:
    enum class Type : int { Int = 1, Long = 2, Float = 3, Double = 4, Bool = 5, String = 6 };
    // Value's index order matches Type - 1.

    template <class T>
    T Read(std::string_view key, T defaultValue) const;
    void Write(std::string_view key, Value value);
    // True when key already holds value under type T.
    template <class T, class V>
    bool Holds(std::string_view key, const V& value) const;

    void Open(const std::string& folder, Access access);
    enum class OpenResult { Ok, Damaged, Newer, Unavailable };
    // Opens for writing; load reads the rows into values_. code is the
    // SQLite error of an Unavailable result.
    OpenResult OpenDatabase(std::string& reason, int& code, bool load, int busyMillis);
    // The integrity and layout checks, then the rows when load is set.
    OpenResult Inspect(std::string& reason, int& code, bool load, bool& fresh);
    // Reads the stored values without writing anything; false when it cannot.
    // allowImmutable is false for a busy file: it is then read only through
    // its locks, without a second wait.
    bool LoadReadOnly(std::string& reason, bool allowImmutable);
    // After a failed open that is no damage: read what can be read, say why
    // nothing is saved.
    void FallBack(int code, const std::string& reason, bool existed);
    OpenResult Classify(int code) const;
    static std::string DbError(sqlite3* db, int code);
    bool Writable() const { return db_ != nullptr || retryOpen_; }
    bool LoadRows(std::string& reason, int& failCode);
    bool MoveAside(const std::string& reason);
    void CloseDatabase();
    bool RunCommit();
    void ReportCommitFailure(const char* step, int code, const std::string& message);
    void RemoveHooks();

    // The frame log (preference_store_frames.cpp).
    class FrameLog;
    struct FrameLogDeleter {
        void operator()(FrameLog* f) const;
    };
    std::unique_ptr<FrameLog, FrameLogDeleter> log_;
    // Opens the log after the rows loaded: owned, its records are replayed
    // and folded; held by another store, they are only read.
    void OpenFrameLog();
    // Reads the log's records into the values without owning it; a store
    // that writes while no store holds the log takes them as pending writes.
    void ReadFrameLog();
    void CloseFrameLog();
    bool AppendFrame();
    bool FoldFrames(bool appendFirst);
    void DropFrameLog(const std::string& why);
    // Applies one decoded record; false when it does not decode.
    bool ApplyRecord(const char* data, size_t size, bool markDirty);
    // Keys appended to the log since the last fold, and whether a delete-all was.
    std::vector<std::string> unfolded_;
    void AddUnfolded(const std::string& key);
    bool unfoldedClearAll_ = false;
    uint32_t foldAtRecords_ = kFoldRecords;
    uint64_t foldAtBytes_ = kFoldBytes;
    int appendFailures_ = 0;
    // The log generation the database holds (its application_id).
    uint32_t foldedGeneration_ = 0;
    // Set for a commit that also records the log generation it folds.
    bool markFold_ = false;
    uint32_t markGeneration_ = 0;
    uint64_t lastCommitFrame_ = 0;

    std::map<std::string, Value, std::less<>> values_;
    // Keys changed since the last commit; a key no longer in values_ was deleted.
    std::vector<std::string> dirty_;
    void MarkDirty(std::string_view key);
    bool clearAll_ = false;
    static uint64_t NextRevision();
    uint64_t revision_ = NextRevision();
    // Stored rows that could not be read back; kept so DeleteKey can remove them.
    std::set<std::string, std::less<>> skipped_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    // Copies the log file back into the database on its own connection and
    // thread, so the frame's commit never waits for the disk's sync.
    class Checkpointer;
    struct CheckpointerDeleter {
        void operator()(Checkpointer* c) const;
    };
    std::unique_ptr<Checkpointer, CheckpointerDeleter> checkpointer_;
    int checkpointAskedAt_ = 0;  // log pages when the checkpoint was last asked for
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);
    std::string path_;
    std::string damagedPath_;
    int lastFailureCode_ = 0;
    uint64_t failedCommits_ = 0;
    bool unsynced_ = false;  // committed, not yet known to be on the disk
    bool readOnly_ = false;
    bool retryOpen_ = false;

    Engine* engine_ = nullptr;
    Engine::HookId commitHook_ = 0;
    Engine::HookId quitHook_ = 0;
    // Owned only by the hooks: expires when the engine drops them, so a store
    // that outlives its engine does not reach into it.
    std::weak_ptr<int> hookAlive_;
};

// The game's static view of the preferences. With no store installed it uses
// one kept in memory, so headless tests need no folder.
class PlayerPrefs {
  public:
    static void SetInt(std::string_view key, int32_t value);
    static void SetLong(std::string_view key, int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetBool(std::string_view key, bool value);
    static void SetString(std::string_view key, std::string_view value);

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // Not owned; nullptr goes back to the in-memory store. Returns the previous one.
    static PreferenceStore* Install(PreferenceStore* store);
    static PreferenceStore& Current();
    // Uninstalls and empties the in-memory store.
    static void ResetForTests();
};

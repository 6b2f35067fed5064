// Opening the store: the checks that tell a damaged file from one that
// cannot be used now, setting a damaged file aside, and the fall-backs for a
// file that cannot be written.
#include <sqlite3.h>
#include <sys/statvfs.h>

#include <bit>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/storage/preference_store.h"

// The log file's checkpoint, as SQLite would run it after a commit, but on a
// second connection in a thread of its own: the checkpoint syncs the log and
// the database, which can take milliseconds on a busy disk.
class PreferenceStore::Checkpointer {
  public:
    // Opened here, on the game's thread, through the same file system as the
    // game's connection; used only by the thread from then on.
    explicit Checkpointer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        thread_ = std::thread([this] { Run(); });
    }
    ~Checkpointer() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stop_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        sqlite3_close_v2(db_);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() {
        {
            std::lock_guard lock(mutex_);
            if (requested_ || !db_) return;
            requested_ = true;
        }
        wake_.notify_one();
    }

    // Returns once no checkpoint is asked for or running here.
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return stop_ || !db_ || (!requested_ && !running_); });
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            requested_ = false;
            running_ = true;
            lock.unlock();
            // Passive: never waits for the game's writes, and a failure only
            // leaves the log longer (the game then checkpoints itself).
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
            running_ = false;
            idle_.notify_all();
        }
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool requested_ = false;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

void PreferenceStore::CheckpointerDeleter::operator()(Checkpointer* c) const {
    delete c;
}

namespace {

// Pages in the log before the checkpoint is asked for (SQLite's own default),
// and past which the game runs it itself because the thread fell behind.
constexpr int kCheckpointFrames = 1000;
constexpr int kForegroundCheckpointFrames = 20000;

}  // namespace

int PreferenceStore::OnWalCommit(void* self, sqlite3* db, const char*, int frames) {
    auto* store = static_cast<PreferenceStore*>(self);
    // Once per kCheckpointFrames new pages: frames that come faster than the
    // disk syncs wait for the next round instead of queueing a sync each.
    if (frames < store->checkpointAskedAt_) store->checkpointAskedAt_ = 0;  // log restarted
    if (frames >= kForegroundCheckpointFrames) {
        // The thread fell behind the commits. While it runs, this checkpoint
        // would find the log busy and the log would go on growing: on a slow
        // disk the game waits for it once, then catches the log up itself.
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
                SQLITE_BUSY &&
            store->checkpointer_) {
            store->checkpointer_->WaitIdle();
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        store->checkpointAskedAt_ = 0;
    } else if (frames >= store->checkpointAskedAt_ + kCheckpointFrames && store->checkpointer_) {
        store->checkpointer_->Request();
        store->checkpointAskedAt_ = frames;
    }
    return SQLITE_OK;
}

namespace {

// Key, type tag and value. Numbers are kept as integers: floating-point
// values as their bit patterns, because a REAL column turns NaN into NULL
// and may store -0.0 as the integer 0. Texts are blobs so every byte,
// embedded NULs included, comes back.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB) WITHOUT "
    "ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr int kSchemaVersion = 1;

// Only while opening: a second game instance may be mid-commit. A frame
// commit never waits; a busy database is tried again next frame.
constexpr int kOpenBusyMillis = 2000;

std::string Quoted(std::string_view key) {
    constexpr size_t kMax = 80;
    std::string out = "\"";
    out.append(key.substr(0, kMax));
    if (key.size() > kMax) out += "...";
    out += "\"";
    return out;
}

// Runs a statement that yields one value; false when it fails.
bool QueryText(sqlite3* db, const char* sql, std::string& out, int& code) {
    sqlite3_stmt* st = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (code != SQLITE_OK) return false;
    code = sqlite3_step(st);
    bool ok = code == SQLITE_ROW;
    if (ok) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
        code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
        out.clear();
        ok = true;
        code = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return ok;
}

std::string DamagedStamp() {
    CalendarTime c = Clock::Get().UtcCalendar();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

}  // namespace

void PreferenceStore::Open(const std::string& folder, Access access) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (access == Access::ReadWrite) fs::create_directories(folder, ec);
    path_ = folder + "/" + kFileName;
    if (ec) {
        Debug::LogError("PreferenceStore: cannot create the folder " + folder + " (" +
                        ec.message() + "); preferences are kept in memory this run");
        path_.clear();
        return;
    }
    const bool existed = fs::exists(path_, ec);
    const bool empty = existed && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0;

    if (access == Access::ReadOnly) {
        FallBack(SQLITE_READONLY, "opened read-only", existed);
        return;
    }

    std::string reason;
    int code = SQLITE_OK;
    OpenResult result = OpenDatabase(reason, code, true, kOpenBusyMillis);
    if (result == OpenResult::Unavailable) {
        FallBack(code, reason, existed);
        return;
    }
    if (result == OpenResult::Newer) {
        CloseDatabase();
        values_.clear();
        skipped_.clear();
        readOnly_ = true;
        Debug::LogError("PreferenceStore: " + path_ + " was made by a newer version of the game (" +
                        reason +
                        "); it is left as it is, the game plays from the defaults and nothing "
                        "will be saved this session");
        return;
    }
    if (result == OpenResult::Damaged) {
        // A damaged file must stay as it was found: no checkpoint into it on close.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseDatabase();
        values_.clear();
        skipped_.clear();
        if (MoveAside(reason)) {
            reason.clear();
            result = OpenDatabase(reason, code, true, kOpenBusyMillis);
            if (result != OpenResult::Ok) result = OpenResult::Unavailable;
        } else {
            result = OpenResult::Unavailable;
        }
    } else if (empty) {
        // SQLite takes an empty file for a new database: say so, as for a damaged one.
        Debug::LogError("PreferenceStore: " + path_ +
                        " is empty (0 bytes); started with empty preferences");
    }
    if (result != OpenResult::Ok) {
        CloseDatabase();
        values_.clear();
        skipped_.clear();
        Debug::LogError("PreferenceStore: cannot use " + path_ +
                        (reason.empty() ? "" : " (" + reason + ")") +
                        "; preferences are kept in memory this run");
        path_.clear();
        return;
    }
    OpenFrameLog();
}

PreferenceStore::OpenResult PreferenceStore::Classify(int code) const {
    switch (code & 0xff) {
        // Nothing wrong with the file itself: leave it alone.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_INTERRUPT:
        case SQLITE_AUTH:
            return OpenResult::Unavailable;
        default:
            return OpenResult::Damaged;
    }
}

namespace {

bool IsReadOnlyCause(int code) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

bool FolderIsFull(const std::string& path) {
    struct statvfs st {};
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return ::statvfs(folder.c_str(), &st) == 0 && st.f_bavail == 0;
}

// A file: URI for a path (SQLite reads %, ? and # as URI syntax).
std::string FileUri(const std::string& path) {
    std::string out = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void PreferenceStore::FallBack(int code, const std::string& reason, bool existed) {
    CloseDatabase();
    values_.clear();
    skipped_.clear();
    const bool readOnlyCause = IsReadOnlyCause(code);
    const int primary = code & 0xff;
    // Without locks a busy file may be mid-write: read it only through them.
    const bool mayReadWithoutLocks = primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
    std::string readReason;
    const bool read = existed && LoadReadOnly(readReason, mayReadWithoutLocks);
    if (!read) {
        values_.clear();
        skipped_.clear();
    }
    std::string what;
    if (readOnlyCause) {
        readOnly_ = true;
        what = "the preferences cannot be written";
    } else {
        // Retrying writes the changed keys over the file: only when the rest
        // of what it holds is known.
        retryOpen_ = read || !existed;
        // SQLite's shared-memory index fails to grow (IOERR_SHMSIZE) when
        // the disk has no room for its pages.
        if (primary == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE ||
            (primary == SQLITE_IOERR && FolderIsFull(path_)))
            what = "the disk is full";
        else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            what = "the preferences are in use by another program";
        else if (primary == SQLITE_IOERR)
            what = "the disk reports an I/O error";
        else
            what = "the preferences cannot be opened";
    }
    std::string line = "PreferenceStore: " + what + ": nothing will be saved this session (" +
                       path_ + ": " + reason + ")";
    if (read)
        line += "; playing with the stored values";
    else if (existed)
        line += "; the file cannot be read either (" + readReason +
                "), it is left as it is and the game plays from the defaults";
    else
        line += "; playing from the defaults";
    if (retryOpen_) line += "; saving is tried again at each commit";
    Debug::LogError(line);
    // The newest frames may still be in the log only.
    if (read) ReadFrameLog();
}

bool PreferenceStore::LoadReadOnly(std::string& reason, bool allowImmutable) {
    namespace fs = std::filesystem;
    auto attempt = [&](const std::string& name, int flags) {
        CloseDatabase();
        values_.clear();
        skipped_.clear();
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            reason = DbError(db_, rc);
            CloseDatabase();
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // A file found busy has had its wait already.
        sqlite3_busy_timeout(db_, allowImmutable ? kOpenBusyMillis : 0);
        int code = SQLITE_OK;
        bool fresh = false;
        const OpenResult r = Inspect(reason, code, true, fresh);
        CloseDatabase();
        return r == OpenResult::Ok;
    };
    if (attempt(path_, SQLITE_OPEN_READONLY)) return true;
    // A full disk or a read-only folder may refuse the shared-memory index
    // that a normal read needs. Without it the main file alone is read, which
    // is whole only when no log of later commits lies beside it.
    std::error_code ec;
    const std::string wal = path_ + "-wal";
    const bool walHolds = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
    if (!allowImmutable || walHolds) return false;
    return attempt(FileUri(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

PreferenceStore::OpenResult PreferenceStore::OpenDatabase(std::string& reason, int& code, bool load,
                                                          int busyMillis) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = DbError(db_, rc);
        code = rc;
        return Classify(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db_, busyMillis);
    // SQLite opens a file it may not write read-only without a word.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        code = SQLITE_READONLY;
        return OpenResult::Unavailable;
    }

    auto fail = [&](const char* what, int c) {
        reason = std::string(what) + ": " + DbError(db_, c);
        code = c;
        return Classify(c);
    };

    bool fresh = false;
    OpenResult inspected = Inspect(reason, code, load, fresh);
    if (inspected != OpenResult::Ok) return inspected;

    std::string text;
    int c = SQLITE_OK;
    if (!QueryText(db_, "PRAGMA journal_mode=WAL", text, c)) return fail("journal mode", c);
    const bool wal = text == "wal";
    if (!wal)
        Debug::LogWarning("PreferenceStore: journal mode is " + text + ", not wal, for " + path_);
    // In WAL mode NORMAL loses nothing when the game dies, and keeps the
    // frame commit off the disk's critical path; Save waits for the disk.
    if (!QueryText(db_, "PRAGMA synchronous=NORMAL", text, c)) return fail("synchronous", c);

    if (fresh) {
        char* err = nullptr;
        c = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, &err);
        if (c != SQLITE_OK) {
            c = sqlite3_extended_errcode(db_);
            reason = std::string("creating the table: ") + (err ? err : sqlite3_errstr(c));
            code = c;
            sqlite3_free(err);
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return Classify(c);
        }
    }

    c = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (c != SQLITE_OK) return fail("preparing", c);
    c = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &remove_, nullptr);
    if (c != SQLITE_OK) return fail("preparing", c);
    c = sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
    if (c != SQLITE_OK) return fail("preparing", c);
    c = sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr);
    if (c != SQLITE_OK) return fail("preparing", c);
    if (wal && sqlite3_threadsafe() != 0) {
        checkpointer_.reset(new Checkpointer(path_));
        sqlite3_wal_hook(db_, &PreferenceStore::OnWalCommit, this);
    }
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::Inspect(std::string& reason, int& code, bool load,
                                                     bool& fresh) {
    auto fail = [&](const char* what, int c) {
        reason = std::string(what) + ": " + DbError(db_, c);
        code = c;
        return Classify(c);
    };

    // Only reads, so a damaged file is moved aside exactly as it was found.
    std::string text;
    int c = SQLITE_OK;
    if (!QueryText(db_, "PRAGMA quick_check", text, c)) return fail("integrity check", c);
    if (text != "ok") {
        reason = "integrity check: " + text;
        return OpenResult::Damaged;
    }

    std::string objects, version;
    if (!QueryText(db_, "SELECT count(*) FROM sqlite_master", objects, c)) return fail("schema", c);
    if (!QueryText(db_, "PRAGMA user_version", version, c)) return fail("schema version", c);
    fresh = objects == "0" && version == "0";
    std::string folded;
    if (!QueryText(db_, "PRAGMA application_id", folded, c)) return fail("frame generation", c);
    foldedGeneration_ = static_cast<uint32_t>(std::strtoll(folded.c_str(), nullptr, 10));
    if (fresh) return OpenResult::Ok;

    long long v = 0;
    auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), v);
    const bool numeric = ec == std::errc() && end == version.data() + version.size();
    if (numeric && v > kSchemaVersion) {
        reason = "schema version " + version;
        return OpenResult::Newer;
    }
    if (!numeric || v != kSchemaVersion) {
        reason = "unknown schema version " + version;
        return OpenResult::Damaged;
    }
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    constexpr Column expected[] = {
        {"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "BLOB", 0}};
    sqlite3_stmt* st = nullptr;
    c = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (c != SQLITE_OK) return fail("schema", c);
    size_t n = 0;
    bool match = true;
    while ((c = sqlite3_step(st)) == SQLITE_ROW) {
        auto col = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        if (n >= 3 || col(1) != expected[n].name || col(2) != expected[n].type ||
            sqlite3_column_int(st, 5) != expected[n].pk) {
            match = false;
        }
        ++n;
    }
    sqlite3_finalize(st);
    if (c != SQLITE_DONE) return fail("schema", c);
    if (!match || n != 3) {
        reason = "unexpected table layout";
        return OpenResult::Damaged;
    }
    if (load) {
        if (!LoadRows(reason, code)) return Classify(code);
    }
    return OpenResult::Ok;
}

bool PreferenceStore::LoadRows(std::string& reason, int& failCode) {
    sqlite3_stmt* st = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (code != SQLITE_OK) {
        reason = "reading: " + DbError(db_, code);
        failCode = code;
        return false;
    }
    while ((code = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
            Debug::LogError("PreferenceStore: skipped a stored value whose key is not text");
            continue;
        }
        const auto* k =
            static_cast<const char*>(static_cast<const void*>(sqlite3_column_text(st, 0)));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        const int64_t type =
            sqlite3_column_type(st, 1) == SQLITE_INTEGER ? sqlite3_column_int64(st, 1) : -1;
        const int storage = sqlite3_column_type(st, 2);
        const bool isInt = storage == SQLITE_INTEGER;
        const int64_t i = isInt ? sqlite3_column_int64(st, 2) : 0;

        const char* problem = nullptr;
        Value v;
        switch (type) {
            case static_cast<int>(Type::Int):
                if (!isInt || i < std::numeric_limits<int32_t>::min() ||
                    i > std::numeric_limits<int32_t>::max())
                    problem = "not a 32-bit integer";
                else
                    v.emplace<int32_t>(static_cast<int32_t>(i));
                break;
            case static_cast<int>(Type::Long):
                if (!isInt)
                    problem = "not a 64-bit integer";
                else
                    v.emplace<int64_t>(i);
                break;
            case static_cast<int>(Type::Float):
                if (!isInt || i < 0 || i > std::numeric_limits<uint32_t>::max())
                    problem = "not a float bit pattern";
                else
                    v.emplace<float>(std::bit_cast<float>(static_cast<uint32_t>(i)));
                break;
            case static_cast<int>(Type::Double):
                if (!isInt)
                    problem = "not a double bit pattern";
                else
                    v.emplace<double>(std::bit_cast<double>(i));
                break;
            case static_cast<int>(Type::Bool):
                if (!isInt || (i != 0 && i != 1))
                    problem = "not a boolean";
                else
                    v.emplace<bool>(i == 1);
                break;
            case static_cast<int>(Type::String):
                if (storage != SQLITE_BLOB && storage != SQLITE_TEXT) {
                    problem = "not a text";
                } else {
                    const void* b = sqlite3_column_blob(st, 2);
                    const auto n = static_cast<size_t>(sqlite3_column_bytes(st, 2));
                    v.emplace<std::string>(b ? static_cast<const char*>(b) : "", b ? n : 0);
                }
                break;
            default:
                problem = "unknown type";
        }
        if (problem) {
            Debug::LogError("PreferenceStore: skipped the stored value of " + Quoted(key) + ": " +
                            problem);
            skipped_.insert(std::move(key));
            continue;
        }
        values_.insert_or_assign(std::move(key), std::move(v));
    }
    sqlite3_finalize(st);
    if (code != SQLITE_DONE) {
        reason = "reading: " + DbError(db_, code);
        failCode = code;
        return false;
    }
    return true;
}

bool PreferenceStore::MoveAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return false;
    const std::string stamp = DamagedStamp();
    std::string target = path_ + ".damaged-" + stamp;
    // Two damaged files in one second keep both.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec) ||
                    fs::exists(target + kFrameLogSuffix, ec);
         ++n) {
        target = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    fs::rename(path_, target, ec);
    if (ec) {
        Debug::LogError("PreferenceStore: " + path_ + " cannot be read (" + reason +
                        ") and cannot be moved aside (" + ec.message() + ")");
        return false;
    }
    damagedPath_ = target;
    // The -wal and the frame log belong to the damaged file; left behind
    // they would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", kFrameLogSuffix}) {
        const std::string from = path_ + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            Debug::LogError("PreferenceStore: " + path_ + " cannot be read (" + reason +
                            "); moved it to " + target + " but cannot move " + from + " (" +
                            ec.message() + ")");
            return false;
        }
    }
    Debug::LogError("PreferenceStore: " + path_ + " cannot be read (" + reason + "); moved it to " +
                    target + " and started with empty preferences");
    return true;
}

void PreferenceStore::CloseDatabase() {
    // Its connection goes first, so the close below can fold the log away.
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    upsert_ = nullptr;
    remove_ = nullptr;
    begin_ = nullptr;
    commit_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    unsynced_ = false;
}

#include "platform/storage/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/process_state.h"

namespace {

PreferenceStore* g_installed = nullptr;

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

std::string DbError(sqlite3* db, int code) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return msg + " (code " + std::to_string(code) + ")";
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

// ---------------------------------------------------------------- lifetime

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::string& folder) {
    Open(folder);
}

PreferenceStore::~PreferenceStore() {
    Detach();
    if (g_installed == this) g_installed = nullptr;
    if (db_ && hasPending() && !Save()) {
        Debug::LogError("PreferenceStore: closing with writes that could not be saved to " + path_);
    }
    CloseDatabase();
}

void PreferenceStore::Open(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    path_ = folder + "/" + kFileName;
    if (ec) {
        Debug::LogError("PreferenceStore: cannot create the folder " + folder + " (" +
                        ec.message() + "); preferences are kept in memory this run");
        path_.clear();
        return;
    }

    std::string reason;
    OpenResult result = OpenDatabase(reason);
    if (result == OpenResult::Damaged) {
        // A damaged file must stay as it was found: no checkpoint into it on close.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseDatabase();
        values_.clear();
        skipped_.clear();
        if (MoveAside(reason)) {
            reason.clear();
            result = OpenDatabase(reason);
            if (result != OpenResult::Ok) result = OpenResult::Unavailable;
        } else {
            result = OpenResult::Unavailable;
        }
    }
    if (result != OpenResult::Ok) {
        CloseDatabase();
        values_.clear();
        skipped_.clear();
        Debug::LogError("PreferenceStore: cannot use " + path_ +
                        (reason.empty() ? "" : " (" + reason + ")") +
                        "; preferences are kept in memory this run");
        path_.clear();
    }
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
        case SQLITE_INTERRUPT:
        case SQLITE_AUTH:
            return OpenResult::Unavailable;
        case SQLITE_CANTOPEN: {
            std::error_code ec;
            return std::filesystem::exists(path_, ec) ? OpenResult::Damaged
                                                      : OpenResult::Unavailable;
        }
        default:
            return OpenResult::Damaged;
    }
}

PreferenceStore::OpenResult PreferenceStore::OpenDatabase(std::string& reason) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = DbError(db_, rc);
        return Classify(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db_, kOpenBusyMillis);

    auto fail = [&](const char* what, int code) {
        reason = std::string(what) + ": " + DbError(db_, code);
        return Classify(code);
    };

    // Everything up to the journal mode only reads, so a damaged file is
    // moved aside exactly as it was found.
    std::string text;
    int code = SQLITE_OK;
    if (!QueryText(db_, "PRAGMA quick_check", text, code)) return fail("integrity check", code);
    if (text != "ok") {
        reason = "integrity check: " + text;
        return OpenResult::Damaged;
    }

    std::string objects, version;
    if (!QueryText(db_, "SELECT count(*) FROM sqlite_master", objects, code))
        return fail("schema", code);
    if (!QueryText(db_, "PRAGMA user_version", version, code)) return fail("schema version", code);
    const bool fresh = objects == "0" && version == "0";
    if (!fresh) {
        if (version != std::to_string(kSchemaVersion)) {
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
        code = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &st, nullptr);
        if (code != SQLITE_OK) return fail("schema", code);
        size_t n = 0;
        bool match = true;
        while ((code = sqlite3_step(st)) == SQLITE_ROW) {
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
        if (code != SQLITE_DONE) return fail("schema", code);
        if (!match || n != 3) {
            reason = "unexpected table layout";
            return OpenResult::Damaged;
        }
        if (!LoadRows(reason)) return OpenResult::Damaged;
    }

    if (!QueryText(db_, "PRAGMA journal_mode=WAL", text, code)) return fail("journal mode", code);
    if (text != "wal")
        Debug::LogWarning("PreferenceStore: journal mode is " + text + ", not wal, for " + path_);
    // In WAL mode NORMAL loses nothing when the game dies, and keeps the
    // frame commit off the disk's critical path; Save waits for the disk.
    if (!QueryText(db_, "PRAGMA synchronous=NORMAL", text, code)) return fail("synchronous", code);

    if (fresh) {
        char* err = nullptr;
        code = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, &err);
        if (code != SQLITE_OK) {
            reason = std::string("creating the table: ") + (err ? err : sqlite3_errstr(code));
            sqlite3_free(err);
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return Classify(code);
        }
    }

    code =
        sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (code != SQLITE_OK) return fail("preparing", code);
    code = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                              SQLITE_PREPARE_PERSISTENT, &remove_, nullptr);
    if (code != SQLITE_OK) return fail("preparing", code);
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::Ok;
}

bool PreferenceStore::LoadRows(std::string& reason) {
    sqlite3_stmt* st = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (code != SQLITE_OK) {
        reason = "reading: " + DbError(db_, code);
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
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    fs::rename(path_, target, ec);
    if (ec) {
        Debug::LogError("PreferenceStore: " + path_ + " cannot be read (" + reason +
                        ") and cannot be moved aside (" + ec.message() + ")");
        return false;
    }
    damagedPath_ = target;
    // The -wal belongs to the damaged file; left behind it would be replayed
    // into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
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
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = nullptr;
    remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    unsynced_ = false;
}

// ---------------------------------------------------------------- values

template <class T>
T PreferenceStore::Read(std::string_view key, T defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void PreferenceStore::Write(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    if (!db_) return;
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
    if (!skipped_.empty()) {
        if (auto s = skipped_.find(key); s != skipped_.end()) skipped_.erase(s);
    }
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Write(key, Value(std::in_place_type<int32_t>, value));
}
void PreferenceStore::SetLong(std::string_view key, int64_t value) {
    Write(key, Value(std::in_place_type<int64_t>, value));
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Write(key, Value(std::in_place_type<float>, value));
}
void PreferenceStore::SetDouble(std::string_view key, double value) {
    Write(key, Value(std::in_place_type<double>, value));
}
void PreferenceStore::SetBool(std::string_view key, bool value) {
    Write(key, Value(std::in_place_type<bool>, value));
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Value(std::in_place_type<std::string>, value));
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t d) const {
    return Read<int32_t>(key, d);
}
int64_t PreferenceStore::GetLong(std::string_view key, int64_t d) const {
    return Read<int64_t>(key, d);
}
float PreferenceStore::GetFloat(std::string_view key, float d) const {
    return Read<float>(key, d);
}
double PreferenceStore::GetDouble(std::string_view key, double d) const {
    return Read<double>(key, d);
}
bool PreferenceStore::GetBool(std::string_view key, bool d) const {
    return Read<bool>(key, d);
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view d) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(d);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    bool known = false;
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        known = true;
    }
    if (auto s = skipped_.find(key); s != skipped_.end()) {
        skipped_.erase(s);
        known = true;
    }
    // Deleting an unknown key writes nothing.
    if (db_ && known && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    skipped_.clear();
    dirty_.clear();
    if (db_) clearAll_ = true;
}

// ---------------------------------------------------------------- commits

bool PreferenceStore::Commit() {
    return RunCommit();
}

bool PreferenceStore::Save() {
    if (!RunCommit()) return false;
    if (!unsynced_) return true;
    // Frame commits do not wait for the disk; flushing the log file makes
    // every one of them durable. No log file means it was all checkpointed,
    // and a checkpoint syncs the database itself.
    const std::string wal = path_ + "-wal";
    int fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        unsynced_ = false;
        return true;
    }
    const bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    if (!ok) {
        Debug::LogError("PreferenceStore: cannot flush " + wal + " to disk");
        return false;
    }
    unsynced_ = false;
    return true;
}

bool PreferenceStore::RunCommit() {
    if (!db_) return false;
    if (!hasPending()) return true;

    // The error is read where it happens: ROLLBACK would overwrite it.
    const char* failedAt = nullptr;
    int failCode = SQLITE_OK;
    std::string failMessage;
    auto failed = [&](const char* step) {
        failedAt = step;
        failCode = sqlite3_extended_errcode(db_);
        failMessage = DbError(db_, failCode);
        return false;
    };
    auto exec = [&](const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || failed(sql);
    };

    bool ok = exec("BEGIN IMMEDIATE");
    if (ok && clearAll_) ok = exec("DELETE FROM prefs");
    for (auto d = dirty_.begin(); ok && d != dirty_.end(); ++d) {
        const std::string& key = *d;
        auto it = values_.find(key);
        sqlite3_stmt* st = it == values_.end() ? remove_ : upsert_;
        sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (it != values_.end()) {
            const Value& v = it->second;
            sqlite3_bind_int(st, 2, static_cast<int>(v.index()) + 1);
            std::visit(
                [st](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        if (x.empty())
                            sqlite3_bind_zeroblob(st, 3, 0);
                        else
                            sqlite3_bind_blob64(st, 3, x.data(), x.size(), SQLITE_STATIC);
                    } else if constexpr (std::is_same_v<T, float>) {
                        sqlite3_bind_int64(st, 3, static_cast<int64_t>(std::bit_cast<uint32_t>(x)));
                    } else if constexpr (std::is_same_v<T, double>) {
                        sqlite3_bind_int64(st, 3, std::bit_cast<int64_t>(x));
                    } else {
                        sqlite3_bind_int64(st, 3, static_cast<int64_t>(x));
                    }
                },
                v);
        }
        const int code = sqlite3_step(st);
        ok =
            code == SQLITE_DONE || failed(it == values_.end() ? "deleting a key" : "writing a key");
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    if (ok) ok = exec("COMMIT");

    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ReportCommitFailure(failedAt, failCode, failMessage);
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    unsynced_ = true;
    if (failedCommits_ > 0) {
        Debug::Log("PreferenceStore: committed again after " + std::to_string(failedCommits_) +
                   " failed tries");
    }
    failedCommits_ = 0;
    lastFailureCode_ = 0;
    return true;
}

void PreferenceStore::ReportCommitFailure(const char* step, int code, const std::string& message) {
    // Tried again every frame: one line per run of the same error, not sixty a second.
    if (failedCommits_ == 0 || code != lastFailureCode_) {
        Debug::LogError("PreferenceStore: commit to " + path_ + " failed at " + step + ": " +
                        message + "; " + std::to_string(dirty_.size()) +
                        (clearAll_ ? " writes and a delete-all" : " writes") +
                        " kept for the next try");
    }
    lastFailureCode_ = code;
    ++failedCommits_;
}

// ---------------------------------------------------------------- engine

void PreferenceStore::AttachTo(Engine& engine) {
    Detach();
    auto alive = std::make_shared<int>(0);
    hookAlive_ = alive;
    engine_ = &engine;
    commitHook_ = engine.AddHook(EnginePhase::Commit, [this, alive] { Commit(); });
    // The last chance before the process ends: wait for the disk.
    quitHook_ = engine.AddHook(EnginePhase::Quit, [this, alive] { Save(); });
}

void PreferenceStore::Detach() {
    if (attached()) {
        engine_->RemoveHook(commitHook_);
        engine_->RemoveHook(quitHook_);
    }
    engine_ = nullptr;
    hookAlive_.reset();
    commitHook_ = quitHook_ = 0;
}

bool PreferenceStore::attached() const {
    return engine_ != nullptr && !hookAlive_.expired();
}

// ---------------------------------------------------------------- PlayerPrefs

namespace {
PreferenceStore& MemoryStore() {
    static PreferenceStore store;
    return store;
}
}  // namespace

PreferenceStore& PlayerPrefs::Current() {
    return g_installed ? *g_installed : MemoryStore();
}

PreferenceStore* PlayerPrefs::Install(PreferenceStore* store) {
    return std::exchange(g_installed, store);
}

void PlayerPrefs::ResetForTests() {
    g_installed = nullptr;
    MemoryStore().DeleteAll();
}

namespace {
const ProcessState::Registrar kReset("PlayerPrefs", [] { PlayerPrefs::ResetForTests(); });
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Current().SetInt(key, value);
}
void PlayerPrefs::SetLong(std::string_view key, int64_t value) {
    Current().SetLong(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Current().SetFloat(key, value);
}
void PlayerPrefs::SetDouble(std::string_view key, double value) {
    Current().SetDouble(key, value);
}
void PlayerPrefs::SetBool(std::string_view key, bool value) {
    Current().SetBool(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Current().SetString(key, value);
}
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t d) {
    return Current().GetInt(key, d);
}
int64_t PlayerPrefs::GetLong(std::string_view key, int64_t d) {
    return Current().GetLong(key, d);
}
float PlayerPrefs::GetFloat(std::string_view key, float d) {
    return Current().GetFloat(key, d);
}
double PlayerPrefs::GetDouble(std::string_view key, double d) {
    return Current().GetDouble(key, d);
}
bool PlayerPrefs::GetBool(std::string_view key, bool d) {
    return Current().GetBool(key, d);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    return Current().GetString(key, d);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Current().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Current().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Current().DeleteAll();
}
bool PlayerPrefs::Save() {
    return Current().Save();
}

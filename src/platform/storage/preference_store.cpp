/*
 * Keeps typed preferences in memory and saves the changed ones to SQLite. Setters and deletes
 * update values_ and list the key in dirty_; RunCommit later writes those keys in one transaction,
 * with their values as they stand by then. A frame log can sit in front of the database: the
 * engine hook calls Commit at the end of a frame and Fold between frames, and Save folds and then
 * waits for the disk. PlayerPrefs forwards to the installed store, or to one in memory when none
 * is installed.
 */
#include "platform/storage/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"

namespace {

// Not owned. A store clears this in its destructor, so Current falls back to the memory store
// instead of using a dead one.
PreferenceStore* g_installed = nullptr;
// Shared by all stores, so no two changes get the same revision number, even when they happen in
// different stores.
uint64_t g_lastRevision = 0;

}  // namespace

// Without a handle there is no connection to ask, so the general text for the code is used, as in
// "database is locked (code 5)".
std::string PreferenceStore::DbError(sqlite3* db, int code) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return msg + " (code " + std::to_string(code) + ")";
}

// ---------------------------------------------------------------- lifetime

uint64_t PreferenceStore::NextRevision() {
    return ++g_lastRevision;
}

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::string& folder, Access access) {
    Open(folder, access);
}

PreferenceStore::~PreferenceStore() {
    // The hooks capture this, so they must go before the final save and before the database and
    // log are closed.
    RemoveHooks();
    if (g_installed == this) g_installed = nullptr;
    if (Writable() && (hasPending() || unfoldedCount() > 0)) {
        // Pending writes wait for the disk, as they always did; frames in the
        // log are safe already and only go to the database.
        const bool ok = hasPending() ? Save() : Fold();
        if (!ok) {
            Debug::LogError(
                "PreferenceStore: closing with writes that could not be saved to " + path_ +
                (log_ ? " (those in " + path_ + kFrameLogSuffix + " stay there)" : std::string()));
        }
    }
    CloseDatabase();
    CloseFrameLog();
}

// ---------------------------------------------------------------- values

template <class T>
T PreferenceStore::Read(std::string_view key, T defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Types are not converted: a value stored with SetInt and read with GetLong gives the default.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

// Replaces the value whatever type it had before. A store that is not writable still changes in
// memory and gets a new revision, but marks nothing for saving.
void PreferenceStore::Write(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    revision_ = NextRevision();
    if (!Writable()) return;
    MarkDirty(key);
    if (!skipped_.empty()) {
        if (auto s = skipped_.find(key); s != skipped_.end()) skipped_.erase(s);
    }
}

// A vector, not a set: the keys are short (no heap of their own), and once
// it has grown a frame that writes the same keys again allocates nothing.
void PreferenceStore::MarkDirty(std::string_view key) {
    for (const std::string& d : dirty_) {
        if (d == key) return;
    }
    dirty_.emplace_back(key);
}

std::vector<std::string> PreferenceStore::PendingKeys() const {
    // dirty_ is in the order the keys were first written, so a sorted copy gives a stable list and
    // leaves the commit order alone.
    std::vector<std::string> keys = dirty_;
    std::sort(keys.begin(), keys.end());
    return keys;
}

namespace {
// Bit-exact, so a stored -0.0 or NaN is rewritten only when its bits change.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Plain == would call 0.0 and -0.0 equal and lose that change, and would find a NaN different
    // from itself and rewrite it each time it is set.
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}
}  // namespace

// True only when both type and value match, so SetLong over an int of the same number still writes
// and changes the type. Strings are compared as views, so setting an unchanged string builds no
// copy.
template <class T, class V>
bool PreferenceStore::Holds(std::string_view key, const V& value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    const T* held = std::get_if<T>(&it->second);
    if constexpr (std::is_same_v<T, std::string>)
        return held && std::string_view(*held) == value;
    else
        return held && SameBits<T>(*held, value);
}

// Writing a key's own value leaves it clean: the end-of-frame save writes
// every saved row, and only what changed should reach the disk.
void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    if (Holds<int32_t>(key, value)) return;
    Write(key, Value(std::in_place_type<int32_t>, value));
}
void PreferenceStore::SetLong(std::string_view key, int64_t value) {
    if (Holds<int64_t>(key, value)) return;
    Write(key, Value(std::in_place_type<int64_t>, value));
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (Holds<float>(key, value)) return;
    Write(key, Value(std::in_place_type<float>, value));
}
void PreferenceStore::SetDouble(std::string_view key, double value) {
    if (Holds<double>(key, value)) return;
    Write(key, Value(std::in_place_type<double>, value));
}
void PreferenceStore::SetBool(std::string_view key, bool value) {
    if (Holds<bool>(key, value)) return;
    Write(key, Value(std::in_place_type<bool>, value));
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (Holds<std::string>(key, value)) return;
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
// Written apart from Read because the default comes as a view; the result is a copy that later
// writes cannot change.
std::string PreferenceStore::GetString(std::string_view key, std::string_view d) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(d);
}

// Looks at values_ alone, so a key listed just in skipped_ counts as absent here, though DeleteKey
// still knows it.
bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    bool known = false;
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        known = true;
    }
    // A skipped key has no value in memory but still counts as known, so that its deletion is
    // marked and reaches the database.
    if (auto s = skipped_.find(key); s != skipped_.end()) {
        skipped_.erase(s);
        known = true;
    }
    if (known) revision_ = NextRevision();
    // Deleting an unknown key writes nothing.
    if (Writable() && known) MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    skipped_.clear();
    // The delete-all covers the earlier pending writes. Keys set afterwards are listed anew and
    // written after the table is emptied, so DeleteAll followed by SetInt("a", 1) leaves just "a".
    dirty_.clear();
    revision_ = NextRevision();
    if (Writable()) clearAll_ = true;
}

// ---------------------------------------------------------------- commits

bool PreferenceStore::Save() {
    if (!Fold()) return false;
    // Set by a successful commit and cleared once the data has been flushed. After a failed flush
    // it stays set, so the next Save tries again.
    if (!unsynced_) return true;
    // Commits do not wait for the disk; flushing SQLite's -wal file makes
    // every one of them durable (the frame log needs no flush: what it held
    // is in the database now). No -wal file means it was all checkpointed,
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

// Writes the pending changes, and the fold mark if one is due, in a single transaction. On failure
// the pending state is kept for the next try, except when the reopened file turns out to be
// something that must not be overwritten.
bool PreferenceStore::RunCommit() {
    if (!db_) {
        // Reopening is tried only when there is something to write, and no longer once retryOpen_
        // has been cleared.
        if (!retryOpen_ || !hasPending()) return false;
        std::string reason;
        int code = SQLITE_OK;
        const OpenResult r = OpenDatabase(reason, code, false, 0);
        if (r != OpenResult::Ok) {
            CloseDatabase();
            // Unavailable may pass, so the writes are kept and the next commit tries again. Any
            // other result is final for this store: the pending writes are dropped and retryOpen_
            // is cleared.
            if (r != OpenResult::Unavailable) {
                // Changed under us into something we must not write over.
                retryOpen_ = false;
                dirty_.clear();
                clearAll_ = false;
                Debug::LogError("PreferenceStore: " + path_ + " is no longer what was read (" +
                                reason + "); nothing will be saved this session");
                return false;
            }
            ReportCommitFailure("opening", code, reason);
            return false;
        }
        Debug::Log("PreferenceStore: " + path_ + " can be written again; saving goes on");
    }
    if (!hasPending() && !markFold_) return true;

    // The error is read where it happens: ROLLBACK would overwrite it.
    const char* failedAt = nullptr;
    int failCode = SQLITE_OK;
    std::string failMessage;
    // Returns false so that it can follow || in the steps below, recording the error and failing
    // the step in one expression.
    auto failed = [&](const char* step) {
        failedAt = step;
        failCode = sqlite3_extended_errcode(db_);
        failMessage = DbError(db_, failCode);
        return false;
    };
    auto exec = [&](const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || failed(sql);
    };
    // The frame's transaction runs on kept statements: nothing is parsed per commit.
    auto run = [&](sqlite3_stmt* st, const char* sql) {
        // Without a kept statement the same SQL is run as text. A kept one is reset even after an
        // error, so that the next commit can step it again.
        if (!st) return exec(sql);
        const bool done = sqlite3_step(st) == SQLITE_DONE || failed(sql);
        sqlite3_reset(st);
        return done;
    };

    // IMMEDIATE takes the write lock at the start, so another writer shows up here and not halfway
    // through the rows.
    bool ok = run(begin_, "BEGIN IMMEDIATE");
    if (ok && clearAll_) ok = exec("DELETE FROM prefs");
    for (auto d = dirty_.begin(); ok && d != dirty_.end(); ++d) {
        const std::string& key = *d;
        auto it = values_.find(key);
        // The choice is made from values_ now, not from what was called earlier: a key set and
        // then deleted before the commit is just deleted.
        sqlite3_stmt* st = it == values_.end() ? remove_ : upsert_;
        // SQLITE_STATIC makes SQLite use the bytes in place. That holds because dirty_ and values_
        // do not change until the step is done, and the bindings are cleared afterwards.
        sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (it != values_.end()) {
            const Value& v = it->second;
            // The type number is the position in Value plus one, so reordering the alternatives
            // would change the numbers written for them.
            sqlite3_bind_int(st, 2, static_cast<int>(v.index()) + 1);
            std::visit(
                [st](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        // An empty string is bound as a blob of length zero, which keeps it
                        // distinct from NULL.
                        if (x.empty())
                            sqlite3_bind_zeroblob(st, 3, 0);
                        else
                            sqlite3_bind_blob64(st, 3, x.data(), x.size(), SQLITE_STATIC);
                    } else if constexpr (std::is_same_v<T, float>) {
                        // The bits are stored as an integer, so the exact value survives: 1.0f
                        // becomes 1065353216. Going through uint32_t keeps the number positive
                        // even with the sign bit set, so -0.0f becomes 2147483648.
                        sqlite3_bind_int64(st, 3, static_cast<int64_t>(std::bit_cast<uint32_t>(x)));
                    } else if constexpr (std::is_same_v<T, double>) {
                        sqlite3_bind_int64(st, 3, std::bit_cast<int64_t>(x));
                    } else {
                        // Integers are widened, and a bool becomes 0 or 1.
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
    if (ok && markFold_) {
        char sql[48];
        std::snprintf(sql, sizeof sql, "PRAGMA application_id = %d",
                      static_cast<int32_t>(markGeneration_));
        ok = exec(sql);
    }
    if (ok) ok = run(commit_, "COMMIT");

    if (!ok) {
        // SQLite ends the transaction itself on some errors, and a failed BEGIN never opened one;
        // autocommit is off only while there is something to roll back.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ReportCommitFailure(failedAt, failCode, failMessage);
        return false;
    }
    // Cleared only after COMMIT has succeeded. Doing it sooner would lose the writes of a
    // transaction that is rolled back.
    dirty_.clear();
    clearAll_ = false;
    unsynced_ = true;
    if (markFold_) foldedGeneration_ = markGeneration_;
    markFold_ = false;
    if (failedCommits_ > 0) {
        Debug::Log("PreferenceStore: committed again after " + std::to_string(failedCommits_) +
                   " failed tries");
    }
    // Starting again from zero makes the next failure log a line, even if it has the same code as
    // the last run.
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
    // Attaching again, to the same engine or another, must not leave the earlier hooks running
    // beside the new ones.
    RemoveHooks();
    auto alive = std::make_shared<int>(0);
    // hookAlive_ does not own the token. When this function returns, the two hooks hold the
    // remaining references, so it expires when the engine drops them.
    hookAlive_ = alive;
    engine_ = &engine;
    lastCommitFrame_ = engine.frameCount();
    // The engine runs these hooks at the end of each frame, and again on
    // pause and on quit, between frames: those fold the log.
    commitHook_ = engine.AddHook(EnginePhase::Commit, [this, alive, &engine] {
        // The frame count tells the two uses apart. After a commit at frame 10, a call at frame 11
        // commits; a pause that follows while the count is still 11 folds.
        if (engine.frameCount() != lastCommitFrame_) {
            lastCommitFrame_ = engine.frameCount();
            Commit();
        } else {
            Fold();
        }
    });
    // The last chance before the process ends: wait for the disk.
    quitHook_ = engine.AddHook(EnginePhase::Quit, [this, alive] { Save(); });
}

void PreferenceStore::Detach() {
    RemoveHooks();
    // Without a log nothing is written here; pending writes stay listed for a later Save or for
    // the destructor.
    if (log_ && (hasPending() || unfoldedCount() > 0)) Fold();
}

void PreferenceStore::RemoveHooks() {
    // Asked before the members below are cleared. If the engine has already dropped the hooks, it
    // may be gone itself and must not be called.
    if (attached()) {
        engine_->RemoveHook(commitHook_);
        engine_->RemoveHook(quitHook_);
    }
    engine_ = nullptr;
    hookAlive_.reset();
    commitHook_ = quitHook_ = 0;
}

// Closes without saving: pending writes are dropped first, and with retryOpen_ off a later commit
// does not open the database again. The values in memory stay readable.
void PreferenceStore::Abandon() {
    RemoveHooks();
    dirty_.clear();
    clearAll_ = false;
    retryOpen_ = false;
    CloseDatabase();
    CloseFrameLog();
}

bool PreferenceStore::attached() const {
    return engine_ != nullptr && !hookAlive_.expired();
}

// ---------------------------------------------------------------- PlayerPrefs

namespace {
PreferenceStore& MemoryStore() {
    // Built on first use, so a call made during static initialisation finds it ready. It has no
    // folder, so its values last only as long as the process.
    static PreferenceStore store;
    return store;
}
}  // namespace

PreferenceStore& PlayerPrefs::Current() {
    return g_installed ? *g_installed : MemoryStore();
}

// Returns the store that was installed before, so a caller can put it back later. Passing null
// goes back to the memory store.
PreferenceStore* PlayerPrefs::Install(PreferenceStore* store) {
    return std::exchange(g_installed, store);
}

// Forgets the installed store without saving or closing it, since its owner still holds it, and
// empties the memory store.
void PlayerPrefs::ResetForTests() {
    g_installed = nullptr;
    MemoryStore().DeleteAll();
}

namespace {
// Built during static initialisation, so the reset is registered without any call from elsewhere.
const ProcessState::Registrar kReset("PlayerPrefs", [] { PlayerPrefs::ResetForTests(); });
}

// The forwarding calls look up Current() anew, so a store installed between two of them takes
// effect at once. Values already set in the other store are not carried over.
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
// Empties the current store alone; while another store is installed, the memory store keeps its
// values.
void PlayerPrefs::DeleteAll() {
    Current().DeleteAll();
}
// Passes on the store's result, which is false when folding or the flush to disk failed.
bool PlayerPrefs::Save() {
    return Current().Save();
}

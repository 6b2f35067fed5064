#pragma once
// Test helpers: a second connection that looks at the database the way
// another process would, and whole-file reads and writes.

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// A separate connection to prefs.sqlite3; each query sees the last commit.
class Peek {
  public:
    explicit Peek(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
    }
    ~Peek() { sqlite3_close_v2(db_); }
    Peek(const Peek&) = delete;
    Peek& operator=(const Peek&) = delete;

    bool ok() const { return db_ != nullptr; }

    int64_t Count() { return QueryInt("SELECT count(*) FROM prefs", "").value_or(-1); }
    // The stored integer (or bit pattern) under key, if any.
    std::optional<int64_t> Int(const std::string& key) {
        return QueryInt("SELECT value FROM prefs WHERE key = ?1", key);
    }
    bool Exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3* db() { return db_; }

  private:
    std::optional<int64_t> QueryInt(const char* sql, const std::string& key) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
        if (!key.empty())
            sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        std::optional<int64_t> out;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_INTEGER) {
            out = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
        return out;
    }

    sqlite3* db_ = nullptr;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

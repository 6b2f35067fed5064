// The frame log: each frame's changes as one record appended to a file beside
// the database, so the end-of-frame commit is one write call instead of a
// SQLite transaction. Folded into the database every so often.
//
// Layout (host byte order; the file never leaves the machine):
//   header, 32 bytes: "TRVFRAME", u32 format, u32 generation, u64 0,
//                     u64 FNV-1a of the 24 bytes before it
//   record:           u32 size (all of it), u32 flags (1: delete-all first),
//                     u32 generation, u32 entries, u64 sequence, entries,
//                     u64 FNV-1a of everything before it
//   entry:            u8 tag (0 deleted, else the value's type), u32 key
//                     size, key, then 8 bytes of value, or for a text a u32
//                     size and its bytes
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/debug.h"
#include "platform/storage/preference_store.h"

namespace {

constexpr char kMagic[8] = {'T', 'R', 'V', 'F', 'R', 'A', 'M', 'E'};
constexpr uint32_t kFormat = 1;
constexpr size_t kHeaderSize = 32;
constexpr size_t kRecordHead = 24;
constexpr size_t kChecksumSize = 8;
constexpr uint32_t kFlagClearAll = 1;
// A record larger than this is taken for damage rather than read.
constexpr uint64_t kMaxRecord = uint64_t{1} << 30;
// Appends that fail in a row before the session stops using the log.
constexpr int kAppendTries = 3;

uint64_t Fnv1a(const char* data, size_t n) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

template <class T>
void Put(std::string& out, T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}

template <class T>
T Get(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// On the stack: a fold allocates nothing once the game runs.
struct Header {
    explicit Header(uint32_t generation) {
        const uint32_t format = kFormat;
        const uint64_t zero = 0;
        std::memcpy(bytes, kMagic, sizeof kMagic);
        std::memcpy(bytes + 8, &format, 4);
        std::memcpy(bytes + 12, &generation, 4);
        std::memcpy(bytes + 16, &zero, 8);
        const uint64_t sum = Fnv1a(bytes, 24);
        std::memcpy(bytes + 24, &sum, 8);
    }
    char bytes[kHeaderSize];
};

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buf[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

// What a read of the log found.
struct Scan {
    bool headerOk = false;
    uint32_t generation = 0;
    size_t validEnd = 0;  // end of the last whole record (or of the header)
    uint64_t lastSequence = 0;
    uint32_t records = 0;
    std::string problem;  // why reading stopped before the end of the file
    // Stopped at a whole record of an earlier generation: what a kill leaves
    // between a reset's header and its truncation, no damage.
    bool stale = false;
};

// Walks the records of generation `generation` in order; apply gets each
// record's bytes and may refuse it (then reading stops there).
template <class Apply>
Scan ScanLog(const std::string& bytes, Apply&& apply) {
    Scan s;
    if (bytes.size() < kHeaderSize) {
        if (!bytes.empty()) s.problem = "its header is cut short";
        return s;
    }
    const char* p = bytes.data();
    if (std::memcmp(p, kMagic, sizeof kMagic) != 0 || Get<uint32_t>(p + 8) != kFormat ||
        Get<uint64_t>(p + 24) != Fnv1a(p, 24)) {
        s.problem = "its header does not verify";
        return s;
    }
    s.headerOk = true;
    s.generation = Get<uint32_t>(p + 12);
    size_t at = kHeaderSize;
    while (at < bytes.size()) {
        const size_t left = bytes.size() - at;
        const char* r = p + at;
        if (left < kRecordHead + kChecksumSize) {
            s.problem = "record " + std::to_string(s.records + 1) + " is cut short";
            break;
        }
        const uint32_t size = Get<uint32_t>(r);
        if (size < kRecordHead + kChecksumSize || size > kMaxRecord || size > left) {
            s.problem = "record " + std::to_string(s.records + 1) +
                        (size > left && size <= kMaxRecord ? " is cut short" : " has a bad size");
            break;
        }
        if (Get<uint64_t>(r + size - kChecksumSize) != Fnv1a(r, size - kChecksumSize)) {
            s.problem = "record " + std::to_string(s.records + 1) + " does not verify";
            break;
        }
        if (Get<uint32_t>(r + 8) != s.generation) {
            s.stale = true;
            s.problem = "record " + std::to_string(s.records + 1) + " is of an earlier generation";
            break;
        }
        if (Get<uint64_t>(r + 16) != s.lastSequence + 1) {
            s.problem = "record " + std::to_string(s.records + 1) + " is out of sequence";
            break;
        }
        if (!apply(r, static_cast<size_t>(size))) {
            s.problem = "record " + std::to_string(s.records + 1) + " does not decode";
            break;
        }
        ++s.records;
        s.lastSequence = Get<uint64_t>(r + 16);
        at += size;
        s.validEnd = at;
    }
    if (s.validEnd == 0) s.validEnd = kHeaderSize;
    return s;
}

}  // namespace

class PreferenceStore::FrameLog {
  public:
    ~FrameLog() {
        if (fd >= 0) ::close(fd);
    }

    // The header of generation, then nothing after it.
    bool Reset(uint32_t gen) {
        const Header h(gen);
        if (::pwrite(fd, h.bytes, kHeaderSize, 0) != static_cast<ssize_t>(kHeaderSize))
            return false;
        if (::ftruncate(fd, static_cast<off_t>(kHeaderSize)) != 0) return false;
        generation = gen;
        nextSequence = 1;
        end = kHeaderSize;
        records = 0;
        return true;
    }

    // One write call: a kill leaves the record whole or not at all, and a
    // record cut short by a power cut fails its checksum.
    bool Append() {
        const ssize_t n = ::pwrite(fd, buf.data(), buf.size(), static_cast<off_t>(end));
        if (n != static_cast<ssize_t>(buf.size())) {
            if (n >= 0) errno = ENOSPC;  // a short write: the disk filled up
            return false;
        }
        end += buf.size();
        ++nextSequence;
        ++records;
        return true;
    }

    std::string path;
    int fd = -1;
    bool broken = false;  // appends stopped for the session
    uint32_t generation = 0;
    uint64_t nextSequence = 1;
    uint64_t end = 0;
    uint32_t records = 0;
    std::string buf;  // the record being written; keeps its capacity
};

void PreferenceStore::FrameLogDeleter::operator()(FrameLog* f) const {
    delete f;
}

// The end-of-frame commit: one record appended, a fold now and then.
bool PreferenceStore::Commit() {
    if (!log_) return RunCommit();
    if (log_->broken) return FoldFrames(false);
    if (hasPending() && !AppendFrame()) return FoldFrames(false);
    if (log_->records >= foldAtRecords_ || log_->end >= foldAtBytes_) FoldFrames(false);
    // A fold that fails leaves the frames in the log: they are safe.
    return true;
}

bool PreferenceStore::Fold() {
    if (!log_) return RunCommit();
    return FoldFrames(true);
}

bool PreferenceStore::framesLogged() const {
    return log_ && !log_->broken;
}

bool PreferenceStore::ApplyRecord(const char* r, size_t size, bool markDirty) {
    // Decoded whole before anything is applied: a record is all or nothing.
    struct Op {
        std::string key;
        bool erase;
        Value value;
    };
    std::vector<Op> ops;
    const uint32_t flags = Get<uint32_t>(r + 4);
    const uint32_t count = Get<uint32_t>(r + 12);
    const char* p = r + kRecordHead;
    const char* const end = r + size - kChecksumSize;
    auto have = [&](size_t n) { return static_cast<size_t>(end - p) >= n; };
    for (uint32_t i = 0; i < count; ++i) {
        if (!have(5)) return false;
        const auto tag = static_cast<uint8_t>(*p);
        const uint32_t keySize = Get<uint32_t>(p + 1);
        p += 5;
        if (!have(keySize)) return false;
        Op op{std::string(p, keySize), tag == 0, {}};
        p += keySize;
        if (tag != 0) {
            if (tag == static_cast<int>(Type::String)) {
                if (!have(4)) return false;
                const uint32_t n = Get<uint32_t>(p);
                p += 4;
                if (!have(n)) return false;
                op.value.emplace<std::string>(p, n);
                p += n;
            } else {
                if (!have(8)) return false;
                const uint64_t bits = Get<uint64_t>(p);
                p += 8;
                switch (tag) {
                    case static_cast<int>(Type::Int):
                        op.value.emplace<int32_t>(static_cast<int32_t>(bits));
                        break;
                    case static_cast<int>(Type::Long):
                        op.value.emplace<int64_t>(static_cast<int64_t>(bits));
                        break;
                    case static_cast<int>(Type::Float):
                        op.value.emplace<float>(std::bit_cast<float>(static_cast<uint32_t>(bits)));
                        break;
                    case static_cast<int>(Type::Double):
                        op.value.emplace<double>(std::bit_cast<double>(bits));
                        break;
                    case static_cast<int>(Type::Bool):
                        if (bits > 1) return false;
                        op.value.emplace<bool>(bits == 1);
                        break;
                    default:
                        return false;
                }
            }
        }
        ops.push_back(std::move(op));
    }
    if (p != end || (flags & ~kFlagClearAll) != 0) return false;

    if (flags & kFlagClearAll) {
        values_.clear();
        skipped_.clear();
        if (markDirty) {
            dirty_.clear();
            clearAll_ = true;
        }
    }
    for (Op& op : ops) {
        if (op.erase) {
            values_.erase(op.key);
            skipped_.erase(op.key);
        } else {
            skipped_.erase(op.key);
            values_.insert_or_assign(op.key, std::move(op.value));
        }
        if (markDirty) MarkDirty(op.key);
    }
    revision_ = NextRevision();
    return true;
}

void PreferenceStore::OpenFrameLog() {
    auto log = std::unique_ptr<FrameLog, FrameLogDeleter>(new FrameLog);
    log->path = path_ + kFrameLogSuffix;
    log->fd = ::open(log->path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (log->fd < 0) {
        const int err = errno;
        Debug::LogWarning("PreferenceStore: cannot open " + log->path + " (" + std::strerror(err) +
                          "); each frame is committed to " + path_);
        ReadFrameLog();
        return;
    }
    // Held for the session by this open file: a second store, in this
    // process or another, is refused and commits straight to the database.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(log->fd, F_OFD_SETLK, &lock) != 0) {
        const int err = errno;
        if (err != EAGAIN && err != EACCES) {
            Debug::LogWarning("PreferenceStore: cannot lock " + log->path + " (" +
                              std::strerror(err) + "); each frame is committed to " + path_);
        }
        log.reset();
        ReadFrameLog();
        return;
    }

    std::string bytes;
    if (!ReadAll(log->fd, bytes)) {
        const int err = errno;
        Debug::LogError("PreferenceStore: cannot read " + log->path + " (" + std::strerror(err) +
                        "); it is left as it is and each frame is committed to " + path_);
        return;
    }
    // Only the generation after the one the database holds continues it:
    // the one it holds is folded already, any other was written over a fold
    // that a power cut undid.
    const uint32_t follows = foldedGeneration_ + 1;
    bool applies = false;
    const Scan scan = ScanLog(bytes, [&](const char*, size_t) { return true; });
    applies = scan.headerOk && scan.generation == follows;
    Scan applied;
    if (applies) {
        applied = ScanLog(bytes, [&](const char* r, size_t n) { return ApplyRecord(r, n, true); });
        if (!applied.problem.empty() && !applied.stale) {
            Debug::LogError("PreferenceStore: " + log->path + ": " + applied.problem +
                            "; kept the " + std::to_string(applied.records) +
                            " whole frames before it");
        }
    } else if (!bytes.empty() && !scan.headerOk) {
        Debug::LogError("PreferenceStore: " + log->path + ": " + scan.problem +
                        "; its frames are not applied and it starts over");
    } else if (scan.headerOk && scan.generation != foldedGeneration_ && scan.records > 0) {
        Debug::LogError("PreferenceStore: " + log->path + " does not follow " + path_ +
                        " (generation " + std::to_string(scan.generation) +
                        ", the database holds " + std::to_string(foldedGeneration_) +
                        "); its frames are not applied and it starts over");
    }
    log_ = std::move(log);

    if (applies && applied.records == 0 && bytes.size() == kHeaderSize) {
        // A log that starts over where the database is: go on with it.
        log_->generation = follows;
        log_->end = kHeaderSize;
        return;
    }
    if (applies && (applied.records > 0 || bytes.size() > applied.validEnd)) {
        // Folded at once, so the log starts empty; if the database cannot take
        // them now the records stay where they are and the log goes on after them.
        log_->generation = follows;
        log_->end = applied.validEnd;
        log_->nextSequence = applied.lastSequence + 1;
        log_->records = applied.records;
        for (const std::string& k : dirty_) AddUnfolded(k);
        unfoldedClearAll_ = clearAll_;
        dirty_.clear();
        clearAll_ = false;
        if (FoldFrames(false)) return;
        if (::ftruncate(log_->fd, static_cast<off_t>(applied.validEnd)) != 0) {
            DropFrameLog("cannot cut off its damaged end");
        }
        return;
    }
    if (!log_->Reset(follows)) DropFrameLog("cannot start it over");
}

void PreferenceStore::ReadFrameLog() {
    const std::string path = path_ + kFrameLogSuffix;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string bytes;
    const bool read = ReadAll(fd, bytes);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool owned = ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    if (!read) return;
    // Its owner may be mid-append: a record cut short is no damage here.
    const uint32_t follows = foldedGeneration_ + 1;
    const Scan scan = ScanLog(bytes, [](const char*, size_t) { return true; });
    if (!scan.headerOk || scan.generation != follows) return;
    // A session that writes the database while no store holds the log
    // (retrying, or the log cannot be opened for writing) takes them as its
    // own writes; its commit then marks the log folded, so it is not
    // replayed over what the session saves after.
    const bool adopt = Writable() && !owned;
    const Scan applied =
        ScanLog(bytes, [&](const char* r, size_t n) { return ApplyRecord(r, n, adopt); });
    if (adopt && applied.records > 0) {
        markFold_ = true;
        markGeneration_ = follows;
    }
}

void PreferenceStore::CloseFrameLog() {
    log_.reset();
    unfolded_.clear();
    unfoldedClearAll_ = false;
}

void PreferenceStore::DropFrameLog(const std::string& why) {
    if (!log_ || log_->broken) return;
    const int err = errno;
    log_->broken = true;
    Debug::LogError("PreferenceStore: " + log_->path + ": " + why + " (" + std::strerror(err) +
                    "); from now on each frame is committed to " + path_);
}

// Sorted, so a frame that writes many keys finds each in a few steps; a
// vector keeps its room from one fold to the next.
void PreferenceStore::AddUnfolded(const std::string& key) {
    auto it = std::lower_bound(unfolded_.begin(), unfolded_.end(), key);
    if (it == unfolded_.end() || *it != key) unfolded_.insert(it, key);
}

bool PreferenceStore::AppendFrame() {
    FrameLog& log = *log_;
    std::string& b = log.buf;
    b.clear();
    Put<uint32_t>(b, 0);  // size, filled in below
    Put<uint32_t>(b, clearAll_ ? kFlagClearAll : 0);
    Put<uint32_t>(b, log.generation);
    Put<uint32_t>(b, static_cast<uint32_t>(dirty_.size()));
    Put<uint64_t>(b, log.nextSequence);
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        b.push_back(it == values_.end() ? 0 : static_cast<char>(it->second.index() + 1));
        Put<uint32_t>(b, static_cast<uint32_t>(key.size()));
        b.append(key);
        if (it == values_.end()) continue;
        std::visit(
            [&b](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    Put<uint32_t>(b, static_cast<uint32_t>(x.size()));
                    b.append(x);
                } else if constexpr (std::is_same_v<T, float>) {
                    Put<uint64_t>(b, std::bit_cast<uint32_t>(x));
                } else if constexpr (std::is_same_v<T, double>) {
                    Put<uint64_t>(b, std::bit_cast<uint64_t>(x));
                } else {
                    Put<uint64_t>(b, static_cast<uint64_t>(static_cast<int64_t>(x)));
                }
            },
            it->second);
    }
    const auto size = static_cast<uint32_t>(b.size() + kChecksumSize);
    std::memcpy(b.data(), &size, sizeof size);
    Put<uint64_t>(b, Fnv1a(b.data(), b.size()));

    if (!log.Append()) {
        const int err = errno;
        if (++appendFailures_ >= kAppendTries) {
            errno = err;
            DropFrameLog("cannot append to it");
        } else if (appendFailures_ == 1) {
            Debug::LogError("PreferenceStore: cannot append a frame to " + log.path + " (" +
                            std::strerror(err) + "); committing it to " + path_ + " instead");
        }
        return false;
    }
    appendFailures_ = 0;
    if (clearAll_) {
        unfolded_.clear();
        unfoldedClearAll_ = true;
    }
    for (const std::string& key : dirty_) AddUnfolded(key);
    dirty_.clear();
    clearAll_ = false;
    return true;
}

bool PreferenceStore::FoldFrames(bool appendFirst) {
    if (appendFirst && hasPending() && !log_->broken) AppendFrame();
    const bool allLogged = !hasPending();
    for (const std::string& key : unfolded_) MarkDirty(key);
    if (unfoldedClearAll_) clearAll_ = true;
    unfolded_.clear();
    unfoldedClearAll_ = false;
    // The database records that it holds this generation's records.
    markFold_ = foldedGeneration_ != log_->generation;
    markGeneration_ = log_->generation;
    const bool ok = RunCommit();
    markFold_ = false;
    if (!ok) {
        // Still in the log: no longer pending, folded at the next chance.
        if (allLogged) {
            for (const std::string& key : dirty_) AddUnfolded(key);
            unfoldedClearAll_ = clearAll_;
            dirty_.clear();
            clearAll_ = false;
        }
        foldAtRecords_ = log_->records + kFoldRecords;
        foldAtBytes_ = log_->end + kFoldBytes;
        return false;
    }
    foldedGeneration_ = log_->generation;
    foldAtRecords_ = kFoldRecords;
    foldAtBytes_ = kFoldBytes;
    if (!log_->broken && !log_->Reset(foldedGeneration_ + 1)) DropFrameLog("cannot start it over");
    return true;
}

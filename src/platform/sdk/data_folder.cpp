/*
 * Reads, writes and deletes files directly under one root folder through POSIX calls. A name is
 * validated before it is joined to the root, and only then does a path reach the system. Reads end
 * in the static ReadFile and writes in WriteFileAtomically; those two take a full path and check
 * no name themselves. Input and output failures come back as false or nullopt. The root is the
 * only state, so the calls need no particular order.
 */
#include "platform/sdk/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/debug.h"

namespace {
// A refused name is outside input: show it escaped and cut short.
std::string Printable(std::string_view name) {
    // A newline in the name becomes the four characters \x0a, so a refused name cannot split the
    // log line. The limit counts input bytes: 40 control bytes give 160 characters, plus the dots
    // if more follow.
    std::string out;
    for (size_t i = 0; i < name.size() && i < 40; ++i) {
        // Where char is signed, a byte such as 0xe9 would otherwise be negative and print as
        // ffffffe9.
        auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (name.size() > 40) out += "...";
    return out;
}

// "/data/a.json" gives "/data", "/a.json" gives "/" and "a.json" gives ".".
std::string DirOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

// PathOf adds its own slash, so "/data//" is cut to "/data"; the size test keeps a lone "/".
DataFolder::DataFolder(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

bool DataFolder::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    if (name == "." || name == "..") return false;
    // Neither a slash nor a NUL is in the set, so the name stays one path component and c_str()
    // carries all of it.
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool DataFolder::Check(std::string_view name, const char* what) const {
    if (IsValidName(name)) return true;
    Debug::LogError(std::string("Data folder: refused to ") + what + " \"" + Printable(name) +
                    "\": not a plain file name");
    return false;
}

bool DataFolder::Exists(std::string_view name) const {
    if (!Check(name, "look for")) return false;
    struct stat st {};
    // A directory or a FIFO under the name counts as absent here; NonFileKind tells those cases
    // apart.
    return ::stat(PathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Nullptr also covers a refused name, which is not logged here, so it does not prove that the file
// exists.
const char* DataFolder::NonFileKind(std::string_view name) const {
    if (!IsValidName(name)) return nullptr;
    struct stat st {};
    if (::stat(PathOf(name).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a regular file";
}

std::optional<std::string> DataFolder::ReadFile(const std::string& path, size_t maxBytes) {
    // Non-blocking, so a FIFO put in a file's place cannot hang the open; a
    // regular file reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checking the open descriptor, not the path, ties the answer to the very file that is read,
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // Tested before appending, so the result never exceeds maxBytes: a file of exactly that
        // size is returned whole, one byte more gives nullopt and no partial text. Counting the
        // bytes read also catches a file that grows during the loop.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            Debug::LogError("Data folder: a file is larger than " + std::to_string(maxBytes) +
                            " bytes; not read");
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<std::vector<uint8_t>> DataFolder::Read(std::string_view name, size_t maxBytes) const {
    auto text = ReadText(name, maxBytes);
    if (!text) return std::nullopt;
    // An empty file gives an empty vector, which differs from the nullopt of a failed read.
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> DataFolder::ReadText(std::string_view name, size_t maxBytes) const {
    if (!Check(name, "read")) return std::nullopt;
    return ReadFile(PathOf(name), maxBytes);
}

bool DataFolder::WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    const std::string dir = DirOf(path);
    // The temporary file sits in the target's own directory because rename cannot cross file
    // systems. mkostemp overwrites the X's in place, so tmp holds the real name for the later
    // rename and unlink.
    std::string tmp = dir + "/.tmp-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Debug::LogError(std::string("Data folder: cannot create a temporary file: ") +
                        std::strerror(errno));
        return false;
    }
    const auto* p = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    // write may take fewer bytes than asked, so the loop resumes at done. With size 0 it never
    // runs and the target becomes an empty file.
    while (done < size) {
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // mkostemp creates the file readable by its owner only, hence the fchmod. The fsync must come
    // before the rename, or a crash could leave the new name pointing at data that never reached
    // the disk.
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        Debug::LogError(std::string("Data folder: write failed: ") + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the directory does not change the result, since the new file is
    // already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool DataFolder::Write(std::string_view name, const std::vector<uint8_t>& bytes) const {
    if (!Check(name, "write")) return false;
    return WriteFileAtomically(PathOf(name), bytes.data(), bytes.size());
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) const {
    if (!Check(name, "write")) return false;
    return WriteFileAtomically(PathOf(name), text.data(), text.size());
}

bool DataFolder::Delete(std::string_view name) const {
    if (!Check(name, "delete")) return false;
    if (::unlink(PathOf(name).c_str()) == 0 || errno == ENOENT) return true;
    Debug::LogError(std::string("Data folder: delete failed: ") + std::strerror(errno));
    return false;
}

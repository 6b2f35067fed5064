#pragma once
// Files in the app's data folder, by plain name only: a name is accepted when
// it matches [A-Za-z0-9._-]{1,100} and is not "." or "..", so no name can
// reach outside the folder. Refused names are logged and the call fails.
// Writes go to a temporary file that is renamed over the target, so a crash
// leaves either the old file or the new one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataFolder {
  public:
    static constexpr size_t kMaxReadBytes = 64 * 1024 * 1024;

    explicit DataFolder(std::string root);

    const std::string& root() const { return root_; }
    static bool IsValidName(std::string_view name);

    bool Exists(std::string_view name) const;
    // "a directory", "a FIFO", ... when the name is there but is not a regular
    // file (links are followed); nullptr when it is a file or absent.
    const char* NonFileKind(std::string_view name) const;
    std::optional<std::vector<uint8_t>> Read(std::string_view name,
                                             size_t maxBytes = kMaxReadBytes) const;
    std::optional<std::string> ReadText(std::string_view name,
                                        size_t maxBytes = kMaxReadBytes) const;
    bool Write(std::string_view name, const std::vector<uint8_t>& bytes) const;
    bool WriteText(std::string_view name, std::string_view text) const;
    // True when the file is gone afterwards (also when it never existed).
    bool Delete(std::string_view name) const;

    // The same atomic write for a full path the platform chose itself.
    static bool WriteFileAtomically(const std::string& path, const void* data, size_t size);
    static std::optional<std::string> ReadFile(const std::string& path,
                                               size_t maxBytes = kMaxReadBytes);

  private:
    bool Check(std::string_view name, const char* what) const;
    std::string PathOf(std::string_view name) const { return root_ + "/" + std::string(name); }

    std::string root_;
};

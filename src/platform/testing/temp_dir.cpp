/*
 * Makes a uniquely named folder and deletes it, contents included, on destruction.
 */
#include "platform/testing/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/trevanta-XXXXXX";
    // mkdtemp overwrites the X's in place, hence a writable, terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = buf.data();
}

TempDir::~TempDir() {
    // Removal errors land here instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

/*
 * Loads XML text from under a root folder as UTF-8 and keeps the sets of known sprite and clip
 * names. LoadText builds the path from the current root, reads the raw bytes and hands them to
 * DecodeText, which goes by the byte-order mark. The root, the names already logged as missing and
 * both catalogue sets are held through ProcessState, so ResetAll restores them together.
 */
#include "platform/core/resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/utf8.h"

#ifndef TREVANTA_DATA_DIR
#define TREVANTA_DATA_DIR "data"
#endif

namespace {
// A non-empty environment variable wins over the built-in folder. It is read again at every reset,
// as this function is itself the root's start value.
std::string StartRoot() {
    const char* env = std::getenv("TREVANTA_RESOURCES");
    return std::string(env && *env ? env : TREVANTA_DATA_DIR);
}

std::string& Root() {
    static std::string& root = ProcessState::Hold<std::string>("Resources root", StartRoot);
    return root;
}

std::set<std::string, std::less<>>& MissingLogged() {
    static auto& names =
        ProcessState::Hold<std::set<std::string, std::less<>>>("Resources missing");
    return names;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) -> uint32_t {
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    // Whole 16-bit units only: an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            uint32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo < 0xE000) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out,
                           static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00)));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;  // a lone surrogate
        AppendUtf8(out, static_cast<char32_t>(u));
    }
    return out;
}
}  // namespace

std::string Resources::DecodeText(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        return FromUtf16(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF")
        return FromUtf16(bytes.substr(2), true);
    // Without a known mark the bytes pass through unchanged and unchecked.
    return std::string(bytes);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::string path = Root() + "/" + std::string(name) + ".xml";
    // Binary, since newline translation on some platforms would corrupt UTF-16 text.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Keyed by name, not path: after SetRoot, a name already logged stays quiet until a reset.
        if (MissingLogged().insert(std::string(name)).second) {
            Debug::LogError("Missing resource " + std::string(name) + " (" + path + ")");
        }
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return DecodeText(ss.str());
}

void Resources::SetRoot(std::string root) {
    Root() = std::move(root);
}
// Refers to the live root, so a later SetRoot or reset shows through it; copy it to restore it
// later.
const std::string& Resources::root() {
    return Root();
}
void Resources::ResetForTests() {
    Root() = StartRoot();
    MissingLogged().clear();
}

namespace {
// Emptied by ProcessState::ResetAll, but not by Resources::ResetForTests.
std::set<std::string, std::less<>>& Sprites() {
    static auto& s = ProcessState::Hold<std::set<std::string, std::less<>>>("Catalogue sprites");
    return s;
}
std::set<std::string, std::less<>>& Clips() {
    static auto& s = ProcessState::Hold<std::set<std::string, std::less<>>>("Catalogue clips");
    return s;
}
}  // namespace

void ResourceCatalogue::AddSprite(std::string name) {
    Sprites().insert(std::move(name));
}
// The set's transparent comparison looks the view up without building a string.
bool ResourceCatalogue::HasSprite(std::string_view name) {
    return Sprites().find(name) != Sprites().end();
}
const std::set<std::string, std::less<>>& ResourceCatalogue::sprites() {
    return Sprites();
}
void ResourceCatalogue::AddClip(std::string name) {
    Clips().insert(std::move(name));
}
bool ResourceCatalogue::HasClip(std::string_view name) {
    return Clips().find(name) != Clips().end();
}
const std::set<std::string, std::less<>>& ResourceCatalogue::clips() {
    return Clips();
}

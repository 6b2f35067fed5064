#include "frontend/font_chain.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "platform/core/debug.h"
#include "platform/core/utf8.h"

namespace {
// Where Debian's font packages put the faces of the chain.
const char* const kCandidates[][3] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", nullptr},
    {"/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", nullptr, nullptr},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr},
};

}  // namespace

FontChain::FontChain() = default;

FontChain::~FontChain() {
    if (!TTF_WasInit()) return;
    for (TTF_Font* f : probe_) {
        if (f) TTF_CloseFont(f);
    }
    for (auto& [key, f] : sized_) {
        if (f) TTF_CloseFont(f);
    }
}

std::vector<std::string> FontChain::FindFontFiles() {
    std::vector<std::string> out;
    for (const auto& group : kCandidates) {
        for (const char* path : group) {
            if (!path) break;
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) {
                out.emplace_back(path);
                break;
            }
        }
    }
    return out;
}

bool FontChain::Open() {
    for (const std::string& file : FindFontFiles()) {
        TTF_Font* f = TTF_OpenFont(file.c_str(), 16);
        if (!f) {
            Debug::LogWarning("Cannot open the font " + file);
            continue;
        }
        files_.push_back(file);
        probe_.push_back(f);
    }
    if (files_.empty())
        Debug::LogError(
            "No interface font found: install fonts-noto-cjk, fonts-lohit-deva or "
            "fonts-dejavu-core");
    return !files_.empty();
}

size_t FontChain::FaceFor(char32_t cp) {
    if (probe_.empty()) return 0;
    auto it = faceCache_.find(cp);
    if (it != faceCache_.end()) return it->second;
    size_t chosen = probe_.size() - 1;
    for (size_t i = 0; i < probe_.size(); ++i) {
        if (TTF_GlyphIsProvided32(probe_[i], static_cast<Uint32>(cp))) {
            chosen = i;
            break;
        }
    }
    faceCache_[cp] = chosen;
    return chosen;
}

TTF_Font* FontChain::Font(size_t face, int pixelSize) {
    if (face >= files_.size()) return nullptr;
    auto key = std::make_pair(face, pixelSize);
    auto it = sized_.find(key);
    if (it != sized_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(files_[face].c_str(), pixelSize);
    sized_[key] = f;
    return f;
}

std::vector<char32_t> FontChain::DecodeUtf8(std::string_view s) {
    return ::DecodeUtf8(s);
}

std::vector<FontChain::Run> FontChain::SplitByFace(std::string_view utf8) {
    std::vector<Run> runs;
    for (char32_t cp : DecodeUtf8(utf8)) {
        size_t face = (cp == ' ' && !runs.empty()) ? runs.back().face : FaceFor(cp);
        if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
        AppendUtf8(runs.back().text, cp);
    }
    return runs;
}

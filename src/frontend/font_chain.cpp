/*
 * Finds, opens and looks up the fonts that interface text is drawn with. FindFontFiles yields at
 * most one file per wanted family, Open turns those into small probe fonts, and from then on a
 * face is an index shared by files_ and probe_. SplitByFace picks a face per character through
 * FaceFor, and Font opens a face at the size the caller needs. FaceFor and Font first run a
 * pending deferred open, so TTF_Init must come before their first use.
 */
#include "frontend/font_chain.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "platform/core/debug.h"
#include "platform/core/utf8.h"

namespace {
// The faces of the chain as fontconfig names them.
struct Wanted {
    const char* family;
    int weight;
};
// Same order as kCandidates, because FindFontFiles pairs the two tables by index. It is also the
// order in which FaceFor tries the faces.
const Wanted kFamilies[] = {
    {"Noto Sans CJK JP", FC_WEIGHT_BOLD},
    {"Lohit Devanagari", FC_WEIGHT_REGULAR},
    {"DejaVu Sans", FC_WEIGHT_BOLD},
};

// The file of the installed face of `family`, or empty. Fontconfig always
// offers a nearest face; one of another family does not count.
std::string MatchFamily(FcConfig* config, const Wanted& wanted) {
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return file;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family));
    FcPatternAddInteger(pattern, FC_WEIGHT, wanted.weight);
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match && result == FcResultMatch) {
        bool same = false;
        FcChar8* family = nullptr;
        // A face can carry several family names, so they are compared in turn until one fits or
        // the list ends.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(wanted.family)) == 0) {
                same = true;
                break;
            }
        }
        // The string belongs to `match`, so it is copied into `file` before the pattern is
        // destroyed.
        FcChar8* path = nullptr;
        if (same && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Where Debian's font packages put the faces of the chain, when fontconfig
// cannot say.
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
    // After TTF_Quit the fonts must not be closed any more, so they are left alone then.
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
    // A configuration of our own, dropped after: nothing stays loaded.
    FcConfig* config = FcInitLoadConfigAndFonts();
    size_t index = 0;
    for (const auto& group : kCandidates) {
        const Wanted& wanted = kFamilies[index++];
        std::error_code ec;
        if (config) {
            std::string file = MatchFamily(config, wanted);
            // With the error_code overload a failed check counts as a missing file instead of
            // throwing, and the fixed paths below are tried.
            if (!file.empty() && std::filesystem::exists(file, ec)) {
                out.push_back(std::move(file));
                continue;
            }
        }
        for (const char* path : group) {
            if (!path) break;
            if (std::filesystem::exists(path, ec)) {
                out.emplace_back(path);
                break;
            }
        }
    }
    if (config) FcConfigDestroy(config);
    return out;
}

bool FontChain::Open() {
    openPending_ = false;
    for (const std::string& file : FindFontFiles()) {
        TTF_Font* f = TTF_OpenFont(file.c_str(), 16);
        if (!f) {
            Debug::LogWarning("Cannot open the font " + file);
            continue;
        }
        // Pushed together, so index i is the same face in both vectors; a file that does not open
        // takes no index.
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
    OpenIfPending();
    if (probe_.empty()) return 0;
    auto it = faceCache_.find(cp);
    if (it != faceCache_.end()) return it->second;
    // Stays on the last face when no probe has the glyph, and that answer is cached like a real
    // hit.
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
    OpenIfPending();
    if (face >= files_.size()) return nullptr;
    auto key = std::make_pair(face, pixelSize);
    auto it = sized_.find(key);
    if (it != sized_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(files_[face].c_str(), pixelSize);
    // A failed open is stored as null too, so it is not repeated for this face and size.
    sized_[key] = f;
    return f;
}

std::vector<char32_t> FontChain::DecodeUtf8(std::string_view s) {
    return ::DecodeUtf8(s);
}

std::vector<FontChain::Run> FontChain::SplitByFace(std::string_view utf8) {
    std::vector<Run> runs;
    for (char32_t cp : DecodeUtf8(utf8)) {
        // A space stays in the run before it, so words of one script remain one run even if an
        // earlier face also has a space. A leading space has no run to join and asks FaceFor.
        size_t face = (cp == ' ' && !runs.empty()) ? runs.back().face : FaceFor(cp);
        if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
        AppendUtf8(runs.back().text, cp);
    }
    return runs;
}

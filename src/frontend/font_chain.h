#pragma once
// The interface font as a chain of faces that together cover all thirteen
// languages: Noto Sans CJK Bold (Latin, Cyrillic, Hangul, Kana, Han), Lohit
// Devanagari (Hindi), DejaVu Sans (anything left). Each character is drawn
// with the first face that has a glyph for it.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

class FontChain {
  public:
    FontChain();
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    // The installed font files of the chain, in order, found through
    // fontconfig, else at Debian's paths; missing ones are skipped.
    static std::vector<std::string> FindFontFiles();

    // Opens the faces (TTF_Init must have run). False when none opened.
    bool Open();
    // Opens them when first asked for a face: a screen without text (the
    // title) does not wait for the font lookup and files.
    void OpenOnFirstUse() { openPending_ = true; }
    size_t faceCount() const { return files_.size(); }  // of those opened
    const std::string& faceFile(size_t i) const { return files_[i]; }

    // Index of the face that draws `codepoint`; the last face when none has it.
    size_t FaceFor(char32_t codepoint);
    // The font of face `face` at a pixel size (opened on first use, kept).
    TTF_Font* Font(size_t face, int pixelSize);

    // Splits UTF-8 text into runs drawn by one face each.
    struct Run {
        size_t face;
        std::string text;
    };
    std::vector<Run> SplitByFace(std::string_view utf8);

    static std::vector<char32_t> DecodeUtf8(std::string_view utf8);

  private:
    void OpenIfPending() {
        if (openPending_) {
            openPending_ = false;
            Open();
        }
    }
    bool openPending_ = false;
    std::vector<std::string> files_;
    std::vector<TTF_Font*> probe_;  // one small instance per face, for glyph checks
    std::map<std::pair<size_t, int>, TTF_Font*> sized_;
    std::map<char32_t, size_t> faceCache_;
};

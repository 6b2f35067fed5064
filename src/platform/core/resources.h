#pragma once
// Text resources from the data folder, and the catalogue of sprite and clip
// names that both the headless build and the front end answer from.

#include <optional>
#include <set>
#include <string>
#include <string_view>

class Resources {
  public:
    // "<root>/<name>.xml", decoded to UTF-8 (byte-order marks for UTF-8,
    // UTF-16 LE and UTF-16 BE are honoured). A missing file gives none and
    // logs once per name.
    static std::optional<std::string> LoadText(std::string_view name);
    static std::string DecodeText(std::string_view bytes);

    static void SetRoot(std::string root);
    static const std::string& root();
    static void ResetForTests();
};

// Names of the sprites and clips the game may ask for.
class ResourceCatalogue {
  public:
    static void AddSprite(std::string name);
    static bool HasSprite(std::string_view name);
    static const std::set<std::string, std::less<>>& sprites();
    static void AddClip(std::string name);
    static bool HasClip(std::string_view name);
    static const std::set<std::string, std::less<>>& clips();
};

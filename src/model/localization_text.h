#pragma once
// Every text the player reads comes from two tables: the language table
// (13 interface languages) and the insignia table (16 insignia styles, which
// name ranks 1 to 20 and the style itself). Each table is read from an XML
// text resource when first asked for and again when its code changes.
//
//   <Root><Texts>
//     <TextKey name="REWARD"><EN>Reward</EN><KR>...</KR></TextKey>
//   </Texts></Root>
//
// The container of the entries is the first child element of the document
// element; anything before the document element (declaration, comments) is
// ignored.

#include <map>
#include <string>
#include <string_view>

#include "model/enums.h"

class LocalizationText {
  public:
    LocalizationText() = delete;

    using Table = std::map<std::string, std::string, std::less<>>;

    // Preference keys (texts) of the stored language and insignia codes.
    static constexpr std::string_view COUNTRY = "COUNTRY";
    static constexpr std::string_view INSIGNIA_TYPE = "INSIGNIA_TYPE";
    // Text resources of the two tables.
    static constexpr std::string_view kLanguageResource = "LocalizationText";
    static constexpr std::string_view kInsigniaResource = "InsigniaText";

    static constexpr std::string_view kDuplicateMarker =
        " has been found multiple times in the XML allowed only once!";

    // The text of a key in the current language; empty when the key is missing.
    static std::string GetText(std::string_view key);
    // The same without a copy, for texts written into kept buffers; valid
    // until the language changes.
    static const std::string& TextOf(std::string_view key);
    // The same in the current insignia style.
    static std::string GetInsigniaText(std::string_view key);
    // Ranks up to 20 are named by the insignia style, 21 to 40 by the language.
    static std::string GetRankText(int rank);

    static const std::string& GetLanguage() { return _language; }
    static const std::string& Language() { return _language; }
    // Stores the code under "COUNTRY", then switches the table if the code changed.
    static void SetLanguage(std::string_view code);
    static void SetLanguageCode(std::string_view code);

    static const std::string& GetInsgniaType() { return _insigniaType; }
    static const std::string& InsigniaType() { return _insigniaType; }
    // Stores the code under "INSIGNIA_TYPE", then switches the table if it changed.
    static void SetInsigniaType(std::string_view code);
    static void SetInsigniaTypeCode(std::string_view code);

    // Start-up: the insignia style, then the language, each from its stored
    // preference when that names a known code, else from the given default
    // (the system language's). A stored value that names no code is logged
    // and replaced, so a damaged preference cannot leave the game without texts.
    static void ApplyStoredOrDefault(std::string_view defaultLanguage,
                                     std::string_view defaultInsignia);
    static bool IsLanguageCode(std::string_view code) {
        return ParseEnum<LanguageType>(code).has_value();
    }
    static bool IsInsigniaCode(std::string_view code) {
        return ParseEnum<Countrytype>(code).has_value();
    }

    // The tables, read first when not read yet for the current code.
    static const Table& Content();
    static const Table& GetContent() { return Content(); }
    static const Table& InsigniaContent();
    static const Table& GetInsigniaContent() { return InsigniaContent(); }

    // Read a table from its resource for the current code.
    static void CreateContent();
    static void CreateInsigniaContent();

    // Fill a table from the entries of a container text (the XML document).
    // Returns the number of entries read.
    static size_t AddEntries(Table& table, std::string_view xmlText, std::string_view code,
                             std::string_view resource);

    static void ResetForTests();

  private:
    static inline std::string _language = "EN";
    static inline std::string _insigniaType = "US";
    static inline Table _content;
    static inline Table _insigniaContent;
    // A table that came out empty (a code without texts, a missing resource)
    // is not read again at every look-up: only when its code changes.
    static inline bool _contentLoaded = false;
    static inline bool _insigniaContentLoaded = false;
};

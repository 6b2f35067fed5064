// Checks the authored text tables in data/ the way the game reads them: the
// container is the first child of the document element, each TextKey entry
// holds one child element per language or insignia-style code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "text_keys.h"

namespace {

const std::vector<std::string> kLanguages = {"EN", "KR", "JP", "FR", "DE", "RU", "CN",
                                             "TW", "HI", "ES", "NL", "IT", "PT"};
const std::vector<std::string> kStyles = {"US", "USN", "USMC", "USAF", "KR", "KRN", "JP", "GB",
                                          "FR", "DE",  "AU",   "CA",   "RU", "CN",  "TW", "HI"};

// Keys the game formats, with the arguments it passes. Every other key must
// carry no placeholder at all, or the player would see a raw "{0}".
const std::map<std::string, std::set<std::string>> kFormatArguments = {
    {"UPGRADE_DESC1_ENLIST_AS", {"{0}"}},
    {"UPGRADE_DESC1_ENLIST_AS_2", {"{0}"}},
    {"SHOP_DESC2_13", {"{0}"}},
    {"SHOP_DESC2_16", {"{0}"}},
    {"GET_MEDAL_CONDITION", {"{0}"}},
    {"POPUP_REMOVE_INSIGNIA_DESC", {"{0}"}},
    {"REMOVE_INSIGNIA_COMPLETE", {"{0}"}},
    {"LANGUAGE_CHANGE", {"{0}"}},
    {"INSIGNIA_TYPE_CHANGE", {"{0}"}},
    {"POPUP_COMMON_OPEN_TITLE", {"{0}"}},
    {"POPUP_COMMON_OPEN_DESC", {"{0}"}},
    {"COMMON_OPEN_CONDITION_EFFECT", {"{0}", "{1}"}},
    {"POPUP_AIRDROP_DESC", {"{0}", "{1}"}},
    {"POPUP_GOLD_LUCKY_BOX_UNLOCK_DESC", {"{0}"}},
    {"TEXT_EFFECT_GOLD_LUCKY_BOX_REWARD", {"{0}"}},
    // Quest lines get the current episode as {0} and the target as {1}; each
    // names only what its quest needs.
    {"QUEST_DESC1_1", {"{1}"}},
    {"QUEST_DESC1_2", {"{0}", "{1}"}},
    {"QUEST_DESC1_3", {"{1}"}},
    {"QUEST_DESC1_4", {"{0}"}},
    {"QUEST_DESC1_5", {"{1}"}},
    {"QUEST_DESC1_6", {"{1}"}},
    {"QUEST_DESC1_7", {"{1}"}},
    {"QUEST_DESC1_8", {"{1}"}},
    {"QUEST_DESC1_9", {"{1}"}},
};

struct Table {
    bool loaded = false;
    std::string problem;
    std::vector<std::string> keys;  // in file order, duplicates kept
    std::map<std::string, std::map<std::string, std::string>> texts;  // key -> code -> text
    std::map<std::string, std::vector<std::string>> codes;            // key -> child names in order
};

Table Load(const std::string& file) {
    Table t;
    pugi::xml_document doc;
    const std::string path = std::string(TREVANTA_DATA_DIR) + "/" + file;
    const pugi::xml_parse_result parsed = doc.load_file(
        path.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments);
    if (!parsed) {
        t.problem = path + ": " + parsed.description();
        return t;
    }
    // The game takes top-level node 1 as the root and the root's first child
    // node as the container, so nothing may stand between them.
    if (doc.first_child().type() != pugi::node_declaration) {
        t.problem = "no XML declaration first";
        return t;
    }
    const pugi::xml_node root = doc.first_child().next_sibling();
    if (root != doc.document_element() || root.first_child().type() != pugi::node_element) {
        t.problem = "the container is not the root's first child";
        return t;
    }
    for (const pugi::xml_node entry : root.first_child().children()) {
        if (entry.type() != pugi::node_element) continue;  // comments between entries are harmless
        if (std::string_view(entry.name()) != "TextKey") {
            t.problem = std::string("unexpected element ") + entry.name();
            return t;
        }
        const std::string key = entry.attribute("name").value();
        t.keys.push_back(key);
        t.codes[key];  // an entry without texts still shows up, as a failure
        t.texts[key];
        for (const pugi::xml_node child : entry.children()) {
            if (child.type() != pugi::node_element) continue;
            t.codes[key].push_back(child.name());
            t.texts[key].emplace(child.name(), child.text().get());
        }
    }
    t.loaded = true;
    return t;
}

const Table& Language() {
    static const Table t = Load("LocalizationText.xml");
    return t;
}
const Table& Insignia() {
    static const Table t = Load("InsigniaText.xml");
    return t;
}

struct TableCase {
    const char* what;
    const Table& (*table)();
    const std::vector<std::string>* codes;
};
const TableCase kTables[] = {
    {"language table", &Language, &kLanguages},
    {"insignia table", &Insignia, &kStyles},
};

std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    for (size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        const size_t close = text.find('}', i);
        found.insert(
            text.substr(i, close == std::string::npos ? std::string::npos : close - i + 1));
    }
    return found;
}

bool IsPlaceholder(const std::string& p) {
    return p.size() == 3 && p[0] == '{' && std::isdigit(static_cast<unsigned char>(p[1])) &&
           p[2] == '}';
}

// Labels are fitted to their text, and a loader that trims would change it.
bool HasSurroundingBlank(const std::string& text) {
    return !text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                             std::isspace(static_cast<unsigned char>(text.back())));
}

// Colour tags must open and close in order, or the text engine shows them raw.
bool ColourTagsBalanced(const std::string& text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 7, "<color=") == 0) {
            ++depth;
        } else if (text.compare(i, 8, "</color>") == 0) {
            if (--depth < 0) return false;
        }
    }
    return depth == 0;
}

}  // namespace

TEST(TextTablesTest, BothTablesLoadInTheFormTheGameReads) {
    for (const TableCase& c : kTables) {
        EXPECT_TRUE(c.table().loaded) << c.what << ": " << c.table().problem;
    }
}

TEST(TextTablesTest, EveryEntryHasOneNonEmptyTextPerCodeAndNoDuplicateKey) {
    for (const TableCase& c : kTables) {
        const Table& t = c.table();
        std::set<std::string> seen;
        for (const std::string& key : t.keys) {
            EXPECT_FALSE(key.empty()) << c.what;
            EXPECT_TRUE(seen.insert(key).second) << c.what << ": duplicate key " << key;
            EXPECT_EQ(t.codes.at(key), *c.codes) << c.what << ": codes of " << key;
            for (const auto& [code, text] : t.texts.at(key)) {
                EXPECT_FALSE(text.empty()) << c.what << ": " << key << " " << code;
                EXPECT_FALSE(HasSurroundingBlank(text)) << c.what << ": " << key << " " << code;
                EXPECT_TRUE(ColourTagsBalanced(text))
                    << c.what << ": " << key << " " << code << ": " << text;
            }
        }
    }
}

TEST(TextTablesTest, LanguageTableHoldsExactlyTheKeysTheGameNeeds) {
    const std::vector<std::string> needed = AllLanguageKeys();
    const std::set<std::string> neededSet(needed.begin(), needed.end());
    ASSERT_EQ(neededSet.size(), needed.size()) << "the key list repeats a key";
    const Table& t = Language();
    for (const std::string& key : needed) {
        EXPECT_EQ(t.texts.count(key), 1u) << "missing " << key;
    }
    // A key nobody asks for is most likely a misspelling of one that is needed.
    for (const std::string& key : t.keys) {
        EXPECT_EQ(neededSet.count(key), 1u) << "unused key " << key;
    }
}

TEST(TextTablesTest, KeysThatMustStayAbsentAreAbsent) {
    const Table& language = Language();
    // A medal row shows a second bonus line exactly when this key has a text.
    for (int medal : {0, 1, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(language.texts.count("MEDAL_DESC2_" + std::to_string(medal)), 0u) << medal;
    }
    // Ranks 1 to 20 and the style's name come from the insignia table only.
    EXPECT_EQ(language.texts.count("INSIGNIA_NAME"), 0u);
    for (int rank = 1; rank <= 20; ++rank) {
        EXPECT_EQ(language.texts.count("RANK_" + std::to_string(rank)), 0u) << rank;
    }
}

TEST(TextTablesTest, EveryStyleNamesItselfAndTwentyDistinctRanks) {
    const Table& t = Insignia();
    std::vector<std::string> expected = {"INSIGNIA_NAME"};
    for (int rank = 1; rank <= 20; ++rank) expected.push_back("RANK_" + std::to_string(rank));
    std::vector<std::string> keys = t.keys;
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    for (const std::string& style : kStyles) {
        std::set<std::string> names;
        for (int rank = 1; rank <= 20; ++rank) {
            const auto entry = t.texts.find("RANK_" + std::to_string(rank));
            ASSERT_NE(entry, t.texts.end()) << rank;
            ASSERT_EQ(entry->second.count(style), 1u) << style << " " << rank;
            EXPECT_TRUE(names.insert(entry->second.at(style)).second)
                << style << " repeats " << entry->second.at(style);
        }
    }
}

TEST(TextTablesTest, PlaceholdersMatchTheFormatArgumentsInEveryLanguage) {
    for (const auto& [key, byCode] : Language().texts) {
        const auto format = kFormatArguments.find(key);
        const std::set<std::string> expected =
            format == kFormatArguments.end() ? std::set<std::string>{} : format->second;
        for (const auto& [code, text] : byCode) {
            const std::set<std::string> found = Placeholders(text);
            EXPECT_EQ(found, expected) << key << " " << code << ": " << text;
            for (const std::string& p : found)
                EXPECT_TRUE(IsPlaceholder(p)) << key << " " << code << ": " << p;
            EXPECT_EQ(text.find('}') == std::string::npos, found.empty())
                << key << " " << code << ": stray brace";
        }
    }
    for (const auto& [key, byStyle] : Insignia().texts) {
        for (const auto& [style, text] : byStyle) {
            EXPECT_TRUE(Placeholders(text).empty()) << key << " " << style;
        }
    }
}

/*
 * Builds the world in which list rows are tested. Before each test the fixture points Resources at
 * the harness's directory, writes the two text tables there and resets the static player data.
 * Because each text repeats its key, a row's text shows which key it was looked up by. Row then
 * fetches one record, while Rows and kLists give the bounds for walking the lists.
 */
#pragma once
// The list-row records' tests: a text table whose texts are their keys,
// a new player, and the lists' sizes.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/item_display_data.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/core/resources.h"
#include "platform/testing/harness.h"

// GoogleTest finds this by argument-dependent lookup, so it stands outside the test namespace. Set
// texts are quoted, which keeps an empty text apart from an unset one in a failure message.
inline void PrintTo(const RowText& text, std::ostream* os) {
    if (text.IsSet()) {
        *os << '"' << text.Text() << '"';
    } else {
        *os << "(unset)";
    }
}

namespace item_display_test {

using U = UpgradeLevelType;
using S = ShopType;
using P = ScrollPanelType;

// Keys whose texts the rows format; the fixture gives them their arguments.
inline const std::vector<std::pair<std::string, std::string>> kFormatted = {
    {"UPGRADE_DESC1_ENLIST_AS", " {0}"}, {"UPGRADE_DESC1_ENLIST_AS_2", " {0}"},
    {"SHOP_DESC2_13", " {0}"},           {"SHOP_DESC2_16", " {0}"},
    {"GET_MEDAL_CONDITION", " {0}"},
};

// Writes the same text under both language codes, so a lookup gives the same result in either. Key
// and text go in without XML escaping and must not contain characters such as an ampersand or an
// angle bracket.
inline std::string Entry(const std::string& key, const std::string& text, bool insignia) {
    // The first style or language, and Korean (a code of both tables).
    const std::string first = insignia ? "US" : "EN";
    return "<TextKey name=\"" + key + "\"><" + first + ">" + text + "</" + first + "><KR>" + text +
           "</KR></TextKey>\n";
}

// The language keys the rows read, but for the formatted ones.
inline std::vector<std::string> PlainKeys() {
    std::vector<std::string> keys = {"ATTACK",
                                     "POWER",
                                     "MAX_LEVEL",
                                     "TRAINING",
                                     "UPGRADE",
                                     "WATCH",
                                     "PURCHASE",
                                     "BUILD",
                                     "AFTER_TRAILER",
                                     "COOL_TIME",
                                     "SEC",
                                     "BUILD_COMPLETE",
                                     "COMPLETED",
                                     "PURCHASE_COMPLETE",
                                     "APPLYING_EFFECT",
                                     "GET_PRESENT",
                                     "EXCEPTION_QUEST_MERGE",
                                     "EXCEPTION_QUEST_REWARD_ADS",
                                     "GET_REWARD",
                                     "MEDAL_RIGHT_TITLE",
                                     "REPUTATION",
                                     "MEDAL_BUY_ENABLE",
                                     "MEDAL_BUY_MAX",
                                     "MEDAL_DESC2_2",
                                     "MEDAL_DESC2_3",
                                     "MEDAL_DESC2_4"};
    // Both ends are included: stem("RANK_", 21, 40) adds twenty keys.
    auto stem = [&](const std::string& s, int from, int to) {
        for (int n = from; n <= to; ++n) keys.push_back(s + std::to_string(n));
    };
    stem("UPGRADE_TITLE_", 1, 26);
    stem("UPGRADE_DESC1_", 20, 24);
    stem("SHOP_TITLE_", 1, 16);
    for (int n : {1, 2, 8, 9, 10, 11, 12}) keys.push_back("SHOP_DESC1_" + std::to_string(n));
    for (int n = 1; n <= 16; ++n) {
        // 13 and 16 take an argument and come from kFormatted; listing them here too would enter
        // their keys twice.
        if (n != 13 && n != 16) keys.push_back("SHOP_DESC2_" + std::to_string(n));
    }
    stem("PRESENT_TITLE_", 1, 4);
    stem("PRESENT_DESC1_", 1, 4);
    stem("PRESENT_DESC2_", 1, 4);
    stem("QUEST_TITLE_", 1, 9);
    stem("INFO_TITLE_", 1, 6);
    stem("INFO_DESC_", 1, 6);
    stem("MEDAL_TITLE_", 0, 9);
    stem("MEDAL_DESC1_", 0, 9);
    // Ranks 1 to 20 are in the insignia table, so the two tables together cover 1 to 40 without
    // overlap.
    stem("RANK_", 21, 40);
    return keys;
}

// Every text is its key (formatted keys keep their placeholders after it).
inline std::string LanguageFixture() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LocalizationText><Texts>\n";
    for (const auto& k : PlainKeys()) xml += Entry(k, k, false);
    // The placeholder follows the key, as in SHOP_DESC2_13 {0}, so a formatted row shows both the
    // key and the argument it was given.
    for (const auto& [k, args] : kFormatted) xml += Entry(k, k + args, false);
    // Quest descriptions carry two placeholders, so swapped arguments show up: filled with 5 and
    // 10, the third reads QUEST_DESC1_3 5 10.
    for (int n = 1; n <= 9; ++n) {
        const std::string k = "QUEST_DESC1_" + std::to_string(n);
        xml += Entry(k, k + " {0} {1}", false);
    }
    return xml + "</Texts></LocalizationText>\n";
}

inline std::string InsigniaFixture() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<InsigniaText><Texts>\n";
    for (int n = 1; n <= 20; ++n) {
        const std::string k = "RANK_" + std::to_string(n);
        xml += Entry(k, k, true);
    }
    return xml + "</Texts></InsigniaText>\n";
}

// The purchase flag of a shop row, as the rows read it (a dummy for the
// jewel packs). ShopRowsBoughtOrNot pins which flag each row has.
inline bool& Bought(S row) {
    // Rows whose flag pointer is null all share this one static, so that a reference can be
    // returned for them too. A true written through one such row is read back through the others
    // until NewPlayer clears it.
    static bool none = false;
    bool* flag = ShopPurchasedFlag(row);
    return flag ? *flag : none;
}

// The harness belongs to one test object, but GameDataManager's fields are static and outlive it.
// SetUp therefore resets them each time, or one test's purchases would reach the next.
class ItemDisplayDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(h.dataDir());
        Write("LocalizationText", LanguageFixture());
        Write("InsigniaText", InsigniaFixture());
        NewPlayer();
    }

    // A new player's levels and board, nothing bought.
    static void NewPlayer();

    // Truncation lets a test write a table again under the same name and replace it entirely. The
    // stream closes on return, so the file is complete before anything reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream out(h.dataDir() + "/" + name + ".xml", std::ios::binary | std::ios::trunc);
        out << text;
    }

    static ItemDisplayData Row(P type, int index) {
        return SpecDataManager::GetItemDisplayData(type, index);
    }

    Harness h;
};

inline void ItemDisplayDataTest::NewPlayer() {
    GameDataManager::upgradeLevels.fill(1);
    // These five start at 0, not 1, and must be set after the fill, which would overwrite them.
    for (U t : {U::MobilizationAds, U::LuckyBoxStep1, U::LuckyBoxStep2, U::LuckyBoxStep3,
                U::LuckyBoxStep4}) {
        GameDataManager::upgradeLevels[t] = 0;
    }
    GameDataManager::trainingLevels.fill(1);
    GameDataManager::medalLevels.fill(0);
    GameDataManager::itemLevels.fill(0);
    // Only the first item is owned at the start; this too has to follow its fill.
    GameDataManager::itemLevels[0] = 1;
    GameDataManager::reputation = 0;
    GameDataManager::generalMobilizationOn = false;
    // The cast needs ShopType to number its rows from 0 without gaps. Flagless rows go through
    // Bought as well, which clears the shared dummy.
    for (int i = 0; i < SpecDataManager::kShopItems; ++i) Bought(static_cast<S>(i)) = false;
}

inline int Rows(P type) {
    switch (type) {
        case P::TrainingScrollPanel:
            return SpecDataManager::kRanks;
        case P::UpgradeScrollPanel:
            return SpecDataManager::kUpgrades;
        case P::ShopScrollPanel:
            return SpecDataManager::kShopItems;
        case P::PresentScrollPanel:
            return SpecDataManager::kPresents;
        case P::QuestScrollPanel:
            return SpecDataManager::kQuests;
        case P::InfoScrollPanel:
            // A literal that has to agree with the six INFO_TITLE_ and INFO_DESC_ keys in
            // PlainKeys.
            return 6;
        case P::MedalScrollPanel:
            return EnumCount<MedalType>();
    }
    // Reached only by a value that matches no case. With no default label, compilers that check
    // enum switches can point out a newly added panel.
    return 0;
}

// Holds the same seven panels that Rows handles; a new list needs an entry in both, or loops over
// this array will skip it.
inline constexpr P kLists[] = {P::TrainingScrollPanel, P::UpgradeScrollPanel, P::ShopScrollPanel,
                               P::PresentScrollPanel,  P::QuestScrollPanel,   P::InfoScrollPanel,
                               P::MedalScrollPanel};

}  // namespace item_display_test

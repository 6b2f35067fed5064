// The rows with the authored text tables of every language and insignia style.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_display_data_fixture.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/item_display_data.h"
#include "model/localization_text.h"
#include "platform/core/resources.h"

using namespace item_display_test;

namespace {

// Paired with each insignia style below, so 13 languages times 16 styles give 208 combinations.
// Each is walked twice, once as a new player and once with everything at its end.
const char* const kLanguages[] = {"EN", "KR", "JP", "FR", "DE", "RU", "CN",
                                  "TW", "HI", "ES", "NL", "IT", "PT"};
const char* const kStyles[] = {"US", "USN", "USMC", "USAF", "KR", "KRN", "JP", "GB",
                               "FR", "DE",  "AU",   "CA",   "RU", "CN",  "TW", "HI"};

// Keys every language must have; the second lines of medals exist only for
// the medals with a second bonus.
std::vector<std::string> RequiredKeys() {
    std::vector<std::string> keys;
    for (const std::string& k : PlainKeys()) keys.push_back(k);
    for (const auto& entry : kFormatted) keys.push_back(entry.first);
    for (int n = 1; n <= 9; ++n) keys.push_back("QUEST_DESC1_" + std::to_string(n));
    return keys;
}

// A shown text that lost a table entry: empty, a placeholder left over, or
// a table fault's marker.
std::string Fault(const RowText& text, bool mayBeEmpty) {
    // A row may leave a field unset because it has no such text, and that is no fault. A field
    // that was set to an empty string goes on to the next check.
    if (!text.IsSet()) return "";
    const std::string& t = text.Text();
    if (t.empty() && !mayBeEmpty) return "empty";
    if (t.find("{0}") != std::string::npos || t.find("{1}") != std::string::npos) {
        return "placeholder in \"" + t + "\"";
    }
    if (t.find("No Text for") != std::string::npos ||
        t.find(LocalizationText::kDuplicateMarker) != std::string::npos) {
        return "table fault \"" + t + "\"";
    }
    // A composed line whose leading text is missing starts with its separator.
    if (t.starts_with(" : ") || t.starts_with(" (") || t.starts_with("<color=green> : ")) {
        return "missing leading text \"" + t + "\"";
    }
    return "";
}

}  // namespace

TEST_F(ItemDisplayDataTest, EveryRowOfEveryListInEveryLanguageAndStyleHasItsTexts) {
    // The root has to point at the authored data before the first language is chosen, so that the
    // tables read below come from there.
    Resources::SetRoot(TREVANTA_DATA_DIR);
    auto late = [] {  // every row bought, opened and at its end
        // Training rows are locked by comparing their rank with the highest on the board, so a
        // board full of rank 40 opens the whole list.
        GameDataManager::itemLevels.fill(40);
        GameDataManager::trainingLevels.fill(99);
        GameDataManager::medalLevels.fill(20);
        GameDataManager::reputation = 20000;
        for (int i = 0; i < SpecDataManager::kUpgrades; ++i) {
            GameDataManager::upgradeLevels[static_cast<size_t>(i)] =
                SpecDataManager::GetUpgradeMax(i);
        }
        for (int i = 0; i < SpecDataManager::kShopItems; ++i) Bought(static_cast<S>(i)) = true;
    };
    const std::vector<std::string> required = RequiredKeys();
    for (const char* language : kLanguages) {
        LocalizationText::SetLanguageCode(language);
        for (const std::string& key : required) {
            // Looks in the table itself instead of asking for the text, so a missing key and a key
            // with an empty value both fail here.
            const auto found = LocalizationText::Content().find(key);
            EXPECT_TRUE(found != LocalizationText::Content().end() && !found->second.empty())
                << language << " lacks " << key;
        }
        for (const char* style : kStyles) {
            LocalizationText::SetInsigniaTypeCode(style);
            for (int rank = 1; rank <= 20; ++rank) {
                EXPECT_FALSE(LocalizationText::GetRankText(rank).empty())
                    << style << " lacks rank " << rank;
            }
            // NewPlayer runs before both passes, because late() writes shared static state that
            // would otherwise carry over into the next style's first pass.
            for (bool end : {false, true}) {
                NewPlayer();
                if (end) late();
                for (P type : kLists) {
                    for (int i = 0; i < Rows(type); ++i) {
                        const ItemDisplayData d = Row(type, i);
                        const std::string where = std::string(language) + "/" + style + " " +
                                                  std::string(ToString(type)) + " " +
                                                  std::to_string(i) + (end ? " (end)" : "");
                        // An upgrade row without a level shows an empty lv, so that field may be
                        // empty on any row. desc_2 may be empty on a locked row alone, such as a
                        // training row above the player's highest rank.
                        const std::pair<const char*, std::string> faults[] = {
                            {"lv", Fault(d.lv, true)},
                            {"imgName", Fault(d.imgName, false)},
                            {"title", Fault(d.title, false)},
                            {"desc_1", Fault(d.desc_1, false)},
                            {"desc_2", Fault(d.desc_2, d.isLockOn)},
                            {"buttonDesc", Fault(d.buttonDesc, false)},
                            {"rightTitle", Fault(d.rightTitle, false)},
                            {"rightContent", Fault(d.rightContent, false)},
                        };
                        for (const auto& [field, fault] : faults) {
                            // Comparing with an empty string puts the fault's own wording into the
                            // failure message, next to the place where it was found.
                            EXPECT_EQ(fault, "") << where << " " << field;
                        }
                        // A medal with a second bonus shows its second line.
                        if (type == P::MedalScrollPanel && !d.isLockOn && i >= 1 &&
                            SpecDataManager::medalSecondBonus[static_cast<size_t>(i)] > 0) {
                            // Both bonuses share one desc_1, joined by a line break. Row 0 is left
                            // out, and so is a locked medal, whose desc_1 is a bare question mark.
                            EXPECT_NE(d.desc_1.Text().find('\n'), std::string::npos) << where;
                        }
                    }
                }
            }
        }
    }
}

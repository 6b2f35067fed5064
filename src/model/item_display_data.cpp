/*
 * Turns a list type and a row index into a filled display record for the lobby. GetItemDisplayData
 * resets the record, checks the index against ListRowCount and hands over to one filler per list;
 * the upgrade and shop fillers live in item_display_data_shop.cpp. The fillers leave some fields
 * alone and count on the reset for them, so the reset has to come first. The quest and medal texts
 * exist in two forms: one writes into a RowText the caller owns and reuses its buffer, the other
 * wraps it and returns a new one. Player state is only read here, and its levels are indexed
 * directly once the row has been checked.
 */
#include "model/item_display_data.h"

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "model/item_display_text.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"

using namespace ItemDisplayText;

// Defined with the upgrade and shop rows (item_display_data_shop.cpp).
void FillUpgradeRow(int index, ItemDisplayData& d);
void FillShopRow(int index, ItemDisplayData& d);

// Must repeat the member initialisers of ItemDisplayData exactly. A field added there and
// forgotten here would keep the value of the row the record showed before. Assigning a text copies
// characters into the existing buffer, which is what keeps refills cheap.
void ItemDisplayData::ResetToInitial() {
    bgColorStep = 0;
    lv = "default";
    imgName = "default";
    title = "default";
    desc_1 = "default";
    desc_2 = "default";
    buttonDesc = "textLv";
    price = 0;
    buyType = BuyType::Coin;
    isButtonOn = true;
    isHighlight2ndDesc = true;
    isRightTextOn = false;
    isLockOn = false;
    rightTitle = "default";
    rightContent = "default";
    isExclamation = false;
    isGeneralMobilizationButton = false;
    isRemoveAdButton = false;
    isSpecialPromotionButton = false;
    shopBgColorType = ShopBgColorType::Gray;
    isSaleTag = false;
    saleFigure = "X2";
    isVIP = false;
    colorDesc2 = Color::blue();
}

namespace {

constexpr int kInfoRows = 6;

// Fills the row as if the rank were reached, then overwrites the parts a locked rank must not
// show. The row index is the rank minus 1.
void FillTrainingRow(int i, ItemDisplayData& d) {
    const int rank = i + 1;
    const int64_t level = GameDataManager::trainingLevels[static_cast<size_t>(i)];
    const int highest = GameUtils::GetHighestRank();

    d.title = rank <= 20 ? InsigniaText(Small("RANK_", rank)) : Text(Small("RANK_", rank));
    d.imgName = GameUtils::GetRankImageNameByLang(rank);
    d.bgColorStep = GameUtils::GetBgColorStep(rank);
    // Reset hands out the record's own string, so the appends below build the text in place
    // without a temporary.
    std::string& lv = d.lv.Reset();
    lv += "Lv ";
    AppendInt(lv, level);

    std::string& desc1 = d.desc_1.Reset();
    desc1 += Text("ATTACK");
    desc1 += " : ";
    // The attack shown is the level plus 10: level 5 reads 15 >> 16. At the maximum level there is
    // no next value, and the maximum note takes its place.
    AppendInt(desc1, level + 10);
    if (level + 1 > GameDefine::maxTrainingLevelDefault) {
        desc1 += " (";
        desc1 += Text("MAX_LEVEL");
        desc1 += ')';
    } else {
        desc1 += " >> ";
        AppendInt(desc1, level + 11);
    }

    std::string& desc2 = d.desc_2.Reset();
    desc2 += Text("POWER");
    desc2 += " : ";
    AppendInt(desc2, SpecDataManager::GetCurrentPower(rank));
    // The stat bonus is a flat number and the medal bonus below a percentage; either bracket is
    // left out when its bonus is not positive.
    if (const int attack = SpecDataManager::GetAttackPowerStat(); attack > 0) {
        desc2 += " (+";
        AppendInt(desc2, attack);
        desc2 += ')';
    }
    if (const int medal = SpecDataManager::GetMedalAddPower(); medal > 0) {
        desc2 += " (+";
        AppendInt(desc2, medal);
        desc2 += "%)";
    }

    d.buttonDesc = Text("TRAINING");
    d.price = SpecDataManager::GetTrainingPrice(rank, static_cast<int>(level));
    d.buyType = BuyType::Coin;
    d.isHighlight2ndDesc = false;
    d.isRightTextOn = false;
    // Unset, because the reset left the placeholder "default" in both texts.
    d.rightTitle.Unset();
    d.rightContent.Unset();
    // Marks a rank that has been reached but is still at its first level.
    d.isExclamation = highest >= rank && level == 1;
    d.isButtonOn = level < GameDefine::maxTrainingLevelDefault;

    // Has to run after the normal fill: the button was switched on above for a level below the
    // maximum, and the texts hold real figures. The level and second line become empty but stay
    // set, so their labels remain, while title and picture are kept.
    if (highest < rank) {
        d.isButtonOn = false;
        d.lv.Reset();
        d.desc_1 = "?";
        d.desc_2.Reset();
        d.isLockOn = true;
    } else {
        d.isLockOn = false;
    }
}

// Pictures and text keys count from 1, while the price lookup takes the row index: row 0 uses
// present_1 and GetPresentPrice(0).
void FillPresentRow(int i, ItemDisplayData& d) {
    const int n = i + 1;
    d.lv.Unset();
    d.imgName = Small("present_", n);
    d.title = Text(Small("PRESENT_TITLE_", n));
    d.desc_1 = Text(Small("PRESENT_DESC1_", n));
    d.desc_2 = Text(Small("PRESENT_DESC2_", n));
    d.buttonDesc = Text("GET_PRESENT");
    d.price = SpecDataManager::GetPresentPrice(i);
    d.buyType = BuyType::ReceiveJewel;
    d.isButtonOn = true;
    d.isRightTextOn = false;
}

void FillQuestRow(int i, ItemDisplayData& d) {
    const int n = i + 1;
    d.lv.Unset();
    d.imgName = Small("quest_", n);
    d.title = Text(Small("QUEST_TITLE_", n));

    std::string& desc1 = d.desc_1.Reset();
    // The translated sentence receives two values in this order: the episode from
    // GetQuestConditionEpisode, then the completion target. Translations have to fit that order.
    AppendFormatted(desc1, Text(Small("QUEST_DESC1_", n)),
                    Small(GameUtils::GetQuestConditionEpisode()),
                    Small(SpecDataManager::GetQuestMaxCompletion(i)));
    if (i == ToInt(QuestType::ShowRewardAd)) {
        desc1 += " (";
        desc1 += Text("EXCEPTION_QUEST_REWARD_ADS");
        desc1 += ')';
    } else if (i == ToInt(QuestType::MergeRankQuest)) {
        desc1 += " (";
        desc1 += Text("EXCEPTION_QUEST_MERGE");
        desc1 += ')';
    }

    SpecDataManager::GetDesc2ForQuest(i, d.desc_2);
    d.buttonDesc = Text("GET_REWARD");
    d.price = SpecDataManager::GetQuestPrice(i);
    d.buyType = BuyType::ReceiveJewel;
    d.isButtonOn = true;
    d.isRightTextOn = false;
}

void FillInfoRow(int i, ItemDisplayData& d) {
    const int n = i + 1;
    d.lv.Unset();
    // The second row takes a picture chosen by language; the other rows share one picture for all
    // languages.
    if (i == 1) {
        d.imgName = GameUtils::GetInfo2ImageNameByLang();
    } else {
        d.imgName = Small("info_", n);
    }
    d.title = Text(Small("INFO_TITLE_", n));
    d.desc_1 = Text(Small("INFO_DESC_", n));
    d.desc_2.Unset();
    d.buttonDesc.Unset();
    d.price = 0;
    d.buyType = BuyType::Coin;
    // An information row has nothing to buy: its button is off, its button text unset and its
    // price 0.
    d.isButtonOn = false;
    d.isHighlight2ndDesc = false;
    d.isRightTextOn = false;
}

// Reaching the threshold exactly is enough: medal 2 needs 50, so 49 is locked and 50 is open. The
// row and both of its descriptions ask this one test, so they agree on the state.
bool MedalLocked(int i) {
    return GameDataManager::reputation < GameUtils::GetMedalOpenCondition(i);
}

// Medal keys and pictures use the index as it is, unlike the other lists here, which add 1.
void FillMedalRow(int i, ItemDisplayData& d) {
    d.lv.Unset();
    d.imgName = Small("medal_", i);
    d.title = Text(Small("MEDAL_TITLE_", i));
    SpecDataManager::GetDesc1ForMedal(i, d.desc_1);
    SpecDataManager::GetDesc2ForMedal(i, d.desc_2);
    // The purchase row is the one with a working button. The other medal rows show their level
    // against the maximum on the right instead, such as "3 / 10" for level 3 of 10.
    if (i == ToInt(MedalType::MedalBuy)) {
        d.isRightTextOn = false;
        d.isButtonOn = true;
        d.bgColorStep = 1;
        d.shopBgColorType = ShopBgColorType::White;
    } else {
        d.isRightTextOn = true;
        d.isButtonOn = false;
        d.rightTitle = Text("MEDAL_RIGHT_TITLE");
        std::string& content = d.rightContent.Reset();
        AppendInt(content, GameDataManager::medalLevels[static_cast<size_t>(i)]);
        content += " / ";
        AppendInt(content, GameDefine::maxMedalLevelDefault);
    }
    d.buttonDesc = Text("PURCHASE");
    d.price = SpecDataManager::GetMedalPrice();
    d.buyType = BuyType::Jewel;
    d.isHighlight2ndDesc = false;
    d.isLockOn = MedalLocked(i);
}

}  // namespace

// Also the bounds for GetItemDisplayData, so a count must not exceed what the filler and its level
// arrays can serve. A type without a case falls through to 0.
int ListRowCount(ScrollPanelType type) {
    switch (type) {
        case ScrollPanelType::TrainingScrollPanel:
            return SpecDataManager::kRanks;
        case ScrollPanelType::UpgradeScrollPanel:
            return SpecDataManager::kUpgrades;
        case ScrollPanelType::ShopScrollPanel:
            return SpecDataManager::kShopItems;
        case ScrollPanelType::PresentScrollPanel:
            return SpecDataManager::kPresents;
        case ScrollPanelType::QuestScrollPanel:
            return SpecDataManager::kQuests;
        case ScrollPanelType::InfoScrollPanel:
            return kInfoRows;
        case ScrollPanelType::MedalScrollPanel:
            return EnumCount<MedalType>();
    }
    return 0;
}

// Builds a new record, with its string allocations; a row that redraws often should pass its own
// record to the other overload.
ItemDisplayData SpecDataManager::GetItemDisplayData(ScrollPanelType type, int index) {
    ItemDisplayData d;
    GetItemDisplayData(type, index, d);
    return d;
}

void SpecDataManager::GetItemDisplayData(ScrollPanelType type, int index, ItemDisplayData& d) {
    d.ResetToInitial();
    const int rows = ListRowCount(type);
    if (rows == 0) return;  // no list of this type: a new record
    d.bgColorStep = 0;
    d.isRemoveAdButton = false;
    d.isSpecialPromotionButton = false;
    d.isGeneralMobilizationButton = false;
    d.isLockOn = false;
    d.shopBgColorType = ShopBgColorType::Gray;
    // The record has already been reset, so a bad index leaves placeholder values rather than the
    // texts of the previous row.
    if (index < 0 || index >= rows) {
        // A row the list does not have would read past the player's levels.
        Debug::LogError("SpecDataManager::GetItemDisplayData: " + std::string(ToString(type)) +
                        " has no row " + GameMath::IntText(index));
        return;
    }
    switch (type) {
        case ScrollPanelType::TrainingScrollPanel:
            FillTrainingRow(index, d);
            break;
        case ScrollPanelType::UpgradeScrollPanel:
            FillUpgradeRow(index, d);
            break;
        case ScrollPanelType::ShopScrollPanel:
            FillShopRow(index, d);
            break;
        case ScrollPanelType::PresentScrollPanel:
            FillPresentRow(index, d);
            break;
        case ScrollPanelType::QuestScrollPanel:
            FillQuestRow(index, d);
            break;
        case ScrollPanelType::InfoScrollPanel:
            FillInfoRow(index, d);
            break;
        case ScrollPanelType::MedalScrollPanel:
            FillMedalRow(index, d);
            break;
    }
}

// ---- Row texts

RowText SpecDataManager::GetDesc2ForQuest(int index) {
    RowText out;
    GetDesc2ForQuest(index, out);
    return out;
}

void SpecDataManager::GetDesc2ForQuest(int index, RowText& out) {
    // Reset comes before the range check, so an unknown quest gives a set but empty text: the
    // label stays and shows nothing.
    std::string& text = out.Reset();
    if (index < 0 || index >= kQuests) return;
    AppendFloat(text, GameDataManager::questCompletion[static_cast<size_t>(index)]);
    text += " / ";
    AppendInt(text, GetQuestMaxCompletion(index));
}

RowText SpecDataManager::GetDesc1ForMedal(int index) {
    RowText out;
    GetDesc1ForMedal(index, out);
    return out;
}

// The purchase row is handled first because it has no stats of its own. A locked medal shows only
// "?", so its effect stays hidden until the reputation is reached.
void SpecDataManager::GetDesc1ForMedal(int index, RowText& out) {
    if (index == ToInt(MedalType::MedalBuy)) {
        out = Text("MEDAL_DESC1_0");
        return;
    }
    if (MedalLocked(index)) {
        out = "?";
        return;
    }
    std::string& text = out.Reset();
    text += Text(Small("MEDAL_DESC1_", index));
    text += " : ";
    AppendInt(text, GetMedalStats1(index));
    text += '%';
    // The second effect line appears only for medals whose second text is not empty, so the text
    // table decides how many lines a medal has.
    if (const std::string& second = Text(Small("MEDAL_DESC2_", index)); !second.empty()) {
        text += '\n';
        text += second;
        text += " : ";
        AppendInt(text, GetMedalStats2(index));
        text += '%';
    }
}

RowText SpecDataManager::GetDesc2ForMedal(int index) {
    RowText out;
    GetDesc2ForMedal(index, out);
    return out;
}

// Picks one of four states in order: the purchase row shows the reputation, a locked medal the
// reputation it needs, a medal below its maximum that it can be bought, and what is left the
// maximum note. The index is range-checked before medalLevels is read, and that order must stay.
void SpecDataManager::GetDesc2ForMedal(int index, RowText& out) {
    std::string& text = out.Reset();
    if (index == ToInt(MedalType::MedalBuy)) {
        text += "<color=green>";
        text += Text("REPUTATION");
        text += " : ";
        AppendGrouped(text, GameDataManager::reputation);
        text += "</color>";
    } else if (MedalLocked(index)) {
        text += "<color=blue>";
        AppendFormatted(text, Text("GET_MEDAL_CONDITION"),
                        Small(GameUtils::GetMedalOpenCondition(index)));
        text += "</color>";
    } else if (index >= 1 && index < EnumCount<MedalType>() &&
               GameDataManager::medalLevels[static_cast<size_t>(index)] <
                   GameDefine::maxMedalLevelDefault) {
        text += "<color=green>";
        text += Text("MEDAL_BUY_ENABLE");
        text += "</color>";
    } else {
        text += "<color=blue>";
        text += Text("MEDAL_BUY_MAX");
        text += "</color>";
    }
}

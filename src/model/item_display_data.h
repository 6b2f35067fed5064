#pragma once
// What one row of a lobby list shows: its texts, picture, price, currency,
// button and tags, built from the player state, the balance tables, the
// reward timers and the texts (SpecDataManager::GetItemDisplayData).
//
// A row keeps its record and has it refilled at every redraw; a refill
// writes into the strings the record already holds, so once they have grown
// to their texts' lengths a refill allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "platform/core/math.h"

// A row's text, which may be left unset: the row then hides its label. An
// empty text is set (the label shows, empty). Unsetting keeps the buffer.
class RowText {
  public:
    RowText() = default;
    RowText(std::string_view text) : text_(text), set_(true) {}

    bool IsSet() const { return set_; }
    // The text; empty while unset.
    const std::string& Text() const { return text_; }

    void Unset() {
        text_.clear();
        set_ = false;
    }
    // Sets the text to empty and hands out its buffer to append to.
    std::string& Reset() {
        text_.clear();
        set_ = true;
        return text_;
    }
    RowText& operator=(std::string_view text) {
        text_.assign(text.data(), text.size());
        set_ = true;
        return *this;
    }

    bool operator==(std::string_view text) const { return set_ && text_ == text; }
    bool operator==(const RowText& other) const = default;

  private:
    std::string text_;
    bool set_ = false;
};

struct ItemDisplayData {
    int bgColorStep = 0;  // row background band 0 to 4 (GameUtils::GetBgColorStep's bands)
    RowText lv{"default"};
    RowText imgName{"default"};  // sprite name
    RowText title{"default"};
    RowText desc_1{"default"};
    RowText desc_2{"default"};
    RowText buttonDesc{"textLv"};
    int64_t price = 0;  // for Ads rows the seconds left on the row's timer
    BuyType buyType = BuyType::Coin;
    bool isButtonOn = true;
    bool isHighlight2ndDesc = true;  // desc_2 drawn in colorDesc2
    bool isRightTextOn = false;
    bool isLockOn = false;
    RowText rightTitle{"default"};
    RowText rightContent{"default"};
    bool isExclamation = false;
    bool isGeneralMobilizationButton = false;
    bool isRemoveAdButton = false;
    bool isSpecialPromotionButton = false;
    ShopBgColorType shopBgColorType = ShopBgColorType::Gray;
    bool isSaleTag = false;
    RowText saleFigure{"X2"};
    bool isVIP = false;
    Color colorDesc2 = Color::blue();

    // Back to a new record's values, keeping every text's buffer.
    void ResetToInitial();

    bool operator==(const ItemDisplayData&) const = default;
};

// One row of a list: which list, and the row's index in it (the upgrade
// index, ShopType, QuestType, PresentType, MedalType, information row, or
// the rank minus 1 in the training list).
struct ScrollItemData {
    ScrollItemData(ScrollPanelType type, int index_) : scrollPanelType(type), index(index_) {}

    ScrollPanelType scrollPanelType;
    int index;
};

// How many rows a list has; 0 for a type that is no list.
int ListRowCount(ScrollPanelType type);

// The player-state flag that marks a shop row bought for good; null for the
// jewel packs, which are bought again and again.
bool* ShopPurchasedFlag(ShopType row);

struct ScrollData {
    std::vector<ScrollItemData> scrollItemList;
};

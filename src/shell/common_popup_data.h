#pragma once
// The records callers fill for the common popups; an empty text keeps the
// template's own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/enums.h"
#include "model/enums_gif.h"
#include "model/item_display_data.h"
#include "platform/core/math.h"

struct CommonPopupData {
    std::string title, desc, buttonDesc;
    bool isDisableCloudPopup = false;
    bool isRadialOn = false;
    std::function<void()> buttonAction;
};

struct CommonUnlockPopupData {
    std::string title, desc, buttonDesc;
    std::string unlockSpr, bgSpr;
    Color radialColor;
    std::function<void()> buttonAction;
    CommonUnlockPopupData();
};

struct CommonBuyConfirmPopupData {
    std::string title, desc, buttonDesc;
    int64_t price = 0;
    std::string iconSpr;
    std::function<void()> buttonAction;
    BuyType buyType = BuyType::Coin;
    std::optional<ScrollItemData> itemData;  // the row; its index names the store product
    bool isInappCaution = false;
};

struct CommonBuyConfirmGifPopupData : CommonBuyConfirmPopupData {
    GifType gifType = GifType::None;
};

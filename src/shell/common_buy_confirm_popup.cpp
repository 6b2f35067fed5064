/*
 * Fills the purchase question from a record: texts, icon, price and button action. The record is
 * copied first and the widgets are set from the copy; a widget whose handle is dead is passed
 * over.
 */
#include "shell/common_buy_confirm_popup.h"

#include "model/buy_price.h"
#include "platform/sdk/platform.h"
#include "platform/sdk/store.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "shell/common_popup_fill.h"

namespace {
// The store's own price text for a row's product, none when it has none.
std::optional<std::string> StorePrice(const std::optional<ScrollItemData>& item) {
    // Without a row or a current platform there is no product to ask for, so the caller gets no
    // store text.
    if (!item || !Platform::HasCurrent()) return std::nullopt;
    return Platform::Current().store().LocalizedPrice(item->index);
}
}  // namespace

void CommonBuyConfirmPopup::SetData(const CommonBuyConfirmPopupData& popupData) {
    data = popupData;
    if (Text* caution = inappCautionText.Live())
        caution->gameObject().SetActive(data.isInappCaution);
    ConnectIfGiven(button, gameObject(), data.buttonAction);
    SetIfGiven(titleText, data.title);
    SetIfGiven(descText, data.desc);
    const bool inapp = data.buyType == BuyType::Inapp;
    // The currency icon is for coin-like prices; an in-app price comes as the store's text.
    if (Image* icon = buttonIconImage.Live()) icon->SetEnabled(!inapp);
    if (Text* price = priceText.Live()) {
        price->text = BuyConfirmPriceText(data.buyType, data.price,
                                          inapp ? StorePrice(data.itemData) : std::nullopt);
    }
    if (!data.iconSpr.empty()) {
        if (Image* image = iconImage.Live()) image->sprite = data.iconSpr;
    }
}

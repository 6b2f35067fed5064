#pragma once
// A list row's buy button: caption, price, currency icon and background.
// Its tap goes to the row purchase logic.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/enums.h"
#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "shell/button_base.h"

class Image;
class Item;
class Text;

class BuyButton : public ButtonBase {
  public:
    Handle<Text> textBuy;
    Handle<Text> textPrice;
    Handle<Image> buyImg;
    Handle<Image> bgImg;
    std::string sprGold, sprJewel, sprAds;
    Handle<Item> parentItem;
    int64_t price = 0;
    BuyType buyType = BuyType::Coin;
    bool needDelay = false;

    void SetBuyButton(Item& parent, std::string_view buttonDesc, int64_t price_, BuyType type,
                      bool isButtonOn);
    void SetBuyImage();
    // Tints the row's picture with the band's colour and back, twice.
    void BlinkImage(int bgColorStep);
    void OnClick();

    // Parts by name (see Item::Bind); the tap is connected once, at wake.
    void Bind();
    void Awake() override;
    void OnEnable() override { Bind(); }
    void Start() override {}
    void OnDestroy() override { click_.Disconnect(); }

    // The icon's local x for a price text of that many characters.
    static float IconX(int priceChars);
    // An in-app price when the store has none: "$" and cents / 100 without
    // trailing zeros (999 -> "$9.99", 1000 -> "$10").
    static void AppendFallbackPrice(std::string& out, int64_t cents);

  private:
    std::string priceText_;  // reused
    Connection click_;
};

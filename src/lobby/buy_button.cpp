#include "lobby/buy_button.h"

#include "lobby/item.h"

void BuyButton::SetBuyButton(Item& parent, std::string_view, int64_t price_, BuyType type, bool) {
    parentItem = &parent;
    price = price_;
    buyType = type;
    needDelay = false;
}
void BuyButton::SetBuyImage() {}
void BuyButton::BlinkImage(int) {}
void BuyButton::OnClick() {}
void BuyButton::Start() {
    ButtonBase::Start();
}
float BuyButton::IconX(int) {
    return 0.0f;
}
void BuyButton::AppendFallbackPrice(std::string&, int64_t) {}

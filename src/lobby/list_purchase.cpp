#include "lobby/list_purchase.h"

#include "lobby/buy_button.h"
#include "lobby/item.h"

void ListPurchase::OnClickBuy(BuyButton& button) {
    const Item* row = button.parentItem.Live();
    if (!row) return;
    OnClickBuy(row->itemData.scrollPanelType, row->itemData.index, button.price, button.buyType,
               button.parentItem);
}
void ListPurchase::OnClickBuy(ScrollPanelType, int, int64_t, BuyType, Handle<Item>) {}
void ListPurchase::UpgradeLogic(const PurchaseContext&) {}
void ListPurchase::ConfirmUpgrade(const PurchaseContext&) {}
void ListPurchase::ConfirmAcademyUpgrade(const PurchaseContext&) {}
void ListPurchase::ConfirmMedalPurchase(const PurchaseContext&) {}
void ListPurchase::ConfirmInappPurchase(const PurchaseContext&) {}
void ListPurchase::CloseLuckyBoxPopup() {}
void ListPurchase::CloseMedalUnlockPopup() {}
void ListPurchase::RefreshAfterPackagePurchase(const PurchaseContext&) {}
void ListPurchase::ShowShortage(BuyType) {}
bool ListPurchase::IsRedirectPending() {
    return false;
}
bool ListPurchase::AcceptsLobbyTaps() {
    return true;
}

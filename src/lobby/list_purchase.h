#pragma once
// What a tap on a list row's buy button does: the row's precondition, the
// payment, the confirmations, the shortage banner and the shop redirect, and
// the effect of each upgrade. A purchase pays and takes effect in one call
// and is saved at once, so a crash never undoes one nor lets it be drawn
// again.
//
// A tap's context is kept by value (list, index, price, buy type) with the
// row by handle: a confirmation still works when its row has scrolled away
// or its list has closed, and redraws only a row that is in view and still
// bound to the same index.

#include <cstdint>
#include <functional>

#include "model/enums.h"
#include "platform/core/handle.h"
#include "platform/core/process_state.h"

class BuyButton;
class Item;
class Popup;

struct PurchaseContext {
    ScrollPanelType list = ScrollPanelType::TrainingScrollPanel;
    int index = 0;
    int64_t price = 0;
    BuyType buyType = BuyType::Coin;
    bool useConfirmPopup = false;
    Handle<Item> row;  // may be gone by the time a confirmation acts
};

class ListPurchase {
  public:
    ListPurchase() = delete;

    // The buy button's tap: its row's list and index, its price and buy type.
    static void OnClickBuy(BuyButton& button);
    // The same from the row's values; `row` may be null (rules under test).
    static void OnClickBuy(ScrollPanelType list, int index, int64_t price, BuyType buyType,
                           Handle<Item> row = {});

    // One upgrade purchase after payment (row i of the upgrade list).
    static void UpgradeLogic(const PurchaseContext& context);

    // The confirmations' actions, after their popup has closed.
    static void ConfirmUpgrade(const PurchaseContext& context);
    static void ConfirmAcademyUpgrade(const PurchaseContext& context);
    static void ConfirmMedalPurchase(const PurchaseContext& context);
    // A jewel pack: the platform store's purchase of the row's product.
    static void ConfirmInappPurchase(const PurchaseContext& context);
    // The unlock notices' button: closes the notice.
    static void CloseLuckyBoxPopup();
    static void CloseMedalUnlockPopup();
    // The package offer's after-purchase action: redraws the row.
    static void RefreshAfterPackagePurchase(const PurchaseContext& context);

    // The shortage banner of the buy type and, for jewels, the shop 0.7 s
    // later (one redirect at a time, run by the open list, so closing the
    // list drops it and scrolling does not).
    static void ShowShortage(BuyType buyType);
    // Whether a shop redirect is waiting.
    static bool IsRedirectPending();

    // Whether lobby taps are taken now (not while the shutter moves).
    static bool AcceptsLobbyTaps();

    // Opens the package offer of a shop row; filled by the package offers.
    // The callback runs after the package's purchase.
    static inline std::function<void(PackagePurchaseType, std::function<void()>)> openPackageOffer;

    static void ResetForTests();

  private:
    static void Redraw(const PurchaseContext& context);
    static void Blink(const PurchaseContext& context, int band);
    static void ShowConfirmation(const PurchaseContext& context);
};

inline const ProcessState::Registrar kListPurchaseReset("ListPurchase",
                                                        [] { ListPurchase::ResetForTests(); });

/*
 * Carries out a tap on a list row's buy button, from the gate on panel movement to the final
 * redraw. Ad rows branch off first; other taps pass the row's precondition, then either pay here
 * or leave payment to a confirmation. The list decides the effect, and a purchase completed here
 * is saved before the row and the lobby marks are redrawn. A shortage shows its banner and, for
 * jewels, may start a delayed redirect to the shop, guarded by one process-wide flag.
 */
#include "lobby/list_purchase.h"

#include <memory>
#include <string>

#include "lobby/buy_button.h"
#include "lobby/game_board_panel.h"
#include "lobby/item.h"
#include "lobby/purchase_rules.h"
#include "lobby/purchase_scene_calls.h"
#include "lobby/scroll_panel.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/item_display_data.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/core/routine.h"
#include "platform/sdk/platform.h"
#include "services/admob_manager.h"
#include "shell/common_buy_confirm_gif_popup.h"
#include "shell/common_buy_confirm_popup.h"
#include "shell/effect_manager.h"
#include "shell/popup_manager.h"

using GDM = GameDataManager;
using namespace PurchaseCalls;

namespace {

constexpr float kShopRedirectDelay = 0.7f;
constexpr float kBannerSeconds = 0.7f;

// One shop redirect at a time. The routine's guard clears it however the
// routine ends: fired, or dropped with the list that ran it.
bool& RedirectPending() {
    // The local static is a reference, so the lookup by name runs once and later calls reach the
    // same flag.
    static bool& pending = ProcessState::Hold<bool>("ListPurchase redirect pending");
    return pending;
}
struct RedirectGuard {
    RedirectGuard() { RedirectPending() = true; }
    ~RedirectGuard() { RedirectPending() = false; }
    // Not copyable: the destructor of a copy would clear the flag while the original redirect
    // still waits.
    RedirectGuard(const RedirectGuard&) = delete;
    RedirectGuard& operator=(const RedirectGuard&) = delete;
};

Routine processShowShopPanel() {
    // Lives in the coroutine frame, so the flag stays set across the wait; destroying the
    // suspended routine runs the destructor as well.
    RedirectGuard guard;
    co_await WaitSeconds(kShopRedirectDelay);
    // An opening that never closes: a toggle would shut a shop already open.
    if (GameBoardPanel* panel = GameBoardPanel::Find())
        panel->OpenScrollPanel(ScrollPanelType::ShopScrollPanel);
    ShowBanner(LocalizationText::GetText("PX_WELCOME"), Color::blue());
}

bool NetworkReachable() {
    // Having no current platform counts as offline, which stops shop taps before any confirmation
    // opens.
    return Platform::HasCurrent() && Platform::Current().reachability().online();
}

// The first four refusals only write to the log. A full board pulses the supply counter under a
// red banner, and the medal refusals show a green one.
void ShowRefusal(TapRefusal refusal) {
    switch (refusal) {
        case TapRefusal::MaxTraining:
            Debug::Log("max training level");
            return;
        case TapRefusal::MaxUpgrade:
            Debug::Log("max upgrade level");
            return;
        case TapRefusal::AlreadyReceived:
            Debug::Log("already received");
            return;
        case TapRefusal::QuestNotDone:
            Debug::Log("not yet");
            return;
        case TapRefusal::CapacityFull:
            PulseSupplyCounter();
            ShowBanner(LocalizationText::GetText(PurchaseRules::RefusalTextKey(refusal)),
                       Color::red());
            return;
        case TapRefusal::AllMedalsCollected:
        case TapRefusal::AllMedalsCollectedForReputation:
            ShowBanner(LocalizationText::GetText(PurchaseRules::RefusalTextKey(refusal)),
                       Color::green());
            return;
        case TapRefusal::None:
            return;
    }
}

// The jewel flight of a claim; it adds the jewels to the balance when it starts.
void GrantJewels(const PurchaseContext& context) {
    // For present and quest claims the context's price is the amount of jewels given, not a cost.
    const int amount = static_cast<int>(context.price);
    if (EffectManager* effects = Effects()) {
        effects->ShowDiamondEffect(ButtonPosition(context.row), DestTarget::JewelImage, amount);
    } else {
        GDM::jewel += amount;
    }
}

void OnAdRow(const PurchaseContext& context) {
    const std::optional<TimeType> timer = PurchaseRules::AdRowTimer(context.index);
    // Needs both the upgrade list and an index that has an ad timer; any other ad tap ends here
    // with nothing changed.
    if (context.list != ScrollPanelType::UpgradeScrollPanel || !timer) return;
    AdmobManager* admob = Admob();
    // Seconds left on the row's timer. With 35 left the tap is only logged; at 0 it goes on. A
    // missing ad manager also reads as 0 and is caught by the check further down.
    const int s = admob ? admob->GetRemainTimeSec(*timer) : 0;
    Debug::Log("OnClickAds / remainTime / " + std::to_string(s));
    if (s > 0) {
        Debug::Log("Now waiting");
        return;
    }
    if (!admob) return;
    // Normally the rewarded ad is shown and this function starts no timer. When the rules grant
    // the row without an ad, the timers are started directly below.
    if (!PurchaseRules::GrantsAdRowWithoutAd()) {
        admob->ShowRewardAds(*timer);
        return;
    }
    admob->StartTimeData(*timer);
    if (*timer == TimeType::MobilizationReward) {
        admob->StartTimeData(TimeType::MobilizationOrderActive);
        CloseListAndShowBattleButton();
    }
}

}  // namespace

void ListPurchase::ResetForTests() {
    openPackageOffer = nullptr;
    RedirectPending() = false;
}

bool ListPurchase::IsRedirectPending() {
    return RedirectPending();
}

bool ListPurchase::AcceptsLobbyTaps() {
    return !IsPanelChanging();
}

void ListPurchase::OnClickBuy(BuyButton& button) {
    const Item* row = button.parentItem.Live();
    if (!row) return;
    // List and index are read from the row at the moment of the tap, so rebinding the row later
    // can't change what is bought.
    OnClickBuy(row->itemData.scrollPanelType, row->itemData.index, button.price, button.buyType,
               button.parentItem);
}

void ListPurchase::OnClickBuy(ScrollPanelType list, int index, int64_t price, BuyType buyType,
                              Handle<Item> row) {
    Debug::Log("OnClickBuy");
    if (!AcceptsLobbyTaps()) {
        Debug::Log("OnClickBuy: refused while the panel changes");
        return;
    }
    PurchaseContext context{list, index, price, buyType, false, row};
    // Ad rows leave before the precondition and the payment, since they cost neither coins nor
    // jewels.
    if (buyType == BuyType::Ads) {
        OnAdRow(context);
        return;
    }
    // Checked before paying, so a refused tap takes nothing and saves nothing.
    if (const TapRefusal refusal = PurchaseRules::CheckPrecondition(list, index);
        refusal != TapRefusal::None) {
        ShowRefusal(refusal);
        return;
    }
    context.useConfirmPopup = PurchaseRules::UsesConfirmPopup(list, index);

    switch (buyType) {
        case BuyType::Coin:
        case BuyType::Jewel:
            if (context.useConfirmPopup) break;  // the confirmation pays
            if (!PurchaseRules::Pay(buyType, price)) {
                Debug::Log("not enough coin");
                ShowShortage(buyType);
                // The row is redrawn after a shortage too, but this return comes before the
                // effects and the save.
                Redraw(context);
                return;
            }
            RefreshCurrency(buyType);
            break;
        default:
            break;
    }

    bool purchased = false;
    switch (list) {
        case ScrollPanelType::TrainingScrollPanel: {
            auto& level = GDM::trainingLevels[static_cast<size_t>(index)];
            // Training stops at 99: a level of 98 becomes 99, and 99 stays as it is.
            if (level < 99) level += 1;
            PlayForUpgrade();
            GDM::questCompletion[QuestType::Training] += 1.0f;
            Blink(context, GameUtils::GetBgColorStep(index + 1));
            purchased = true;
            break;
        }
        case ScrollPanelType::UpgradeScrollPanel:
            if (context.useConfirmPopup) {
                ShowConfirmation(context);
            } else {
                UpgradeLogic(context);
                purchased = true;
            }
            break;
        case ScrollPanelType::ShopScrollPanel:
            // Tested ahead of the confirmation, so an offline tap gets a banner and no popup.
            if (!NetworkReachable()) {
                ShowBanner("Connect Lost", Color::red());
                return;
            }
            ShowConfirmation(context);
            break;
        case ScrollPanelType::PresentScrollPanel:
            // The received flag and the jewels change in the same call, ahead of the single save
            // below.
            GDM::presentFlags[static_cast<size_t>(index)] = true;
            GrantJewels(context);
            PlayForUpgrade();
            Blink(context, 0);
            purchased = true;
            break;
        case ScrollPanelType::QuestScrollPanel: {
            auto& progress = GDM::questCompletion[static_cast<size_t>(index)];
            progress = PurchaseRules::QuestProgressAfterClaim(
                progress, SpecDataManager::GetQuestMaxCompletion(index));
            GrantJewels(context);
            PlayForUpgrade();
            Blink(context, 0);
            purchased = true;
            break;
        }
        case ScrollPanelType::MedalScrollPanel:
            ShowConfirmation(context);
            break;
        case ScrollPanelType::InfoScrollPanel:
            break;
    }
    // Stays false when only a confirmation was opened; those actions save for themselves once they
    // have paid.
    if (purchased) SavePlayer();
    Redraw(context);
}

void ListPurchase::ShowShortage(BuyType buyType) {
    ShowNotEnoughMoney(buyType);
    // A coin shortage ends with the banner. A jewel shortage also stops here while a redirect
    // waits, so repeated taps don't queue several shop openings.
    if (buyType != BuyType::Jewel || RedirectPending()) return;
    // The open list runs the redirect: closing it drops the redirect, while
    // a row scrolled away or redrawn keeps it.
    GameBoardPanel* panel = GameBoardPanel::Find();
    ScrollPanel* open = panel ? panel->currentScrollPanel.Live() : nullptr;
    if (!open) return;
    open->StartRoutine(processShowShopPanel());
}

void ListPurchase::RefreshAfterPackagePurchase(const PurchaseContext& context) {
    Redraw(context);
}

void ListPurchase::Redraw(const PurchaseContext& context) {
    // The row is refreshed only if it is still bound to this list and index; the lobby marks are
    // refreshed either way.
    if (Item* row = BoundRow(context.row, context.list, context.index)) row->RefreshItem();
    RefreshLobbyMarks();
}

void ListPurchase::Blink(const PurchaseContext& context, int band) {
    Item* row = BoundRow(context.row, context.list, context.index);
    // A row that is gone, rebound or without a live button skips the blink, and the purchase
    // itself is unaffected.
    if (BuyButton* button = row ? row->buyButton.Live() : nullptr) button->BlinkImage(band);
}

// The confirmations of the costly purchases, the unlock notices and the
// upgrades' effects.

#include <memory>
#include <string>

#include "lobby/game_board_panel.h"
#include "lobby/list_purchase.h"
#include "lobby/map_manager.h"
#include "lobby/purchase_rules.h"
#include "lobby/purchase_scene_calls.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/item_display_data.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/sdk/platform.h"
#include "services/admob_manager.h"
#include "shell/common_buy_confirm_gif_popup.h"
#include "shell/common_buy_confirm_popup.h"
#include "shell/common_unlock_popup.h"
#include "shell/popup_manager.h"
#include "shell/sprite_manager.h"

using GDM = GameDataManager;
using namespace PurchaseCalls;

namespace {

// Null when no popup manager exists. A buy confirmation then logs an error and opens nothing,
// while the unlock notices return silently.
PopupManager* Popups() {
    return PopupManager::HasInstance() ? PopupManager::Instance() : nullptr;
}

// A popup's action runs once: a second tap on its button, or a tap in the
// frame before it has gone, does nothing.
struct OnceAction {
    bool acted = false;
    // Filled in after the popup is shown, because the action has to be built before there is a
    // popup to point to.
    Handle<Popup> popup;
};
using Confirm = void (*)(const PurchaseContext&);

std::function<void()> ConfirmOnce(std::shared_ptr<OnceAction> once, Confirm confirm,
                                  PurchaseContext context) {
    // Copies of this function share one flag through the shared pointer, and each holds its own
    // copy of the context, so the tap's values outlive the call that opened the popup.
    return [once, confirm, context] {
        if (once->acted) return;
        // Set before anything else runs, so a call arriving while the popup closes or the purchase
        // is under way returns at once.
        once->acted = true;
        // The popup closes before the purchase acts, so a notice opened by the purchase isn't
        // stacked on top of its own confirmation.
        ClosePopup(once->popup);
        confirm(context);
    };
}

// The popup class must match the popup type: on a mismatch the cast gives null, and the popup gets
// neither data nor an action. Data is a template parameter so that the gif variant keeps its extra
// field instead of being cut down to the base.
template <class PopupT, class Data>
void ShowBuyConfirm(PopupType type, Data data, Confirm confirm, const PurchaseContext& context) {
    PopupManager* popups = Popups();
    if (!popups) {
        Debug::LogError("ListPurchase: no popup stack for the confirmation");
        return;
    }
    auto once = std::make_shared<OnceAction>();
    data.buttonAction = ConfirmOnce(once, confirm, context);
    auto* popup = dynamic_cast<PopupT*>(popups->ShowPopup(type));
    if (!popup) return;
    // Stored ahead of SetData, so the handle is ready by the time the popup receives the action
    // that closes through it.
    once->popup = Handle<Popup>(popup);
    popup->SetData(data);
}

void ShowUnlockNotice(CommonUnlockPopupData data) {
    PopupManager* popups = Popups();
    if (!popups) return;
    auto once = std::make_shared<OnceAction>();
    // The caller's action is copied out before the field is overwritten with the wrapper that
    // calls it. An empty action is allowed and makes the button do nothing.
    std::function<void()> close = data.buttonAction;
    data.buttonAction = [once, close] {
        if (once->acted) return;
        once->acted = true;
        if (close) close();
    };
    auto* popup = dynamic_cast<CommonUnlockPopup*>(popups->ShowPopup(PopupType::CommonUnlockPopup));
    if (!popup) return;
    once->popup = Handle<Popup>(popup);
    popup->SetData(data);
}

void CloseTopUnlockPopup() {
    PopupManager* popups = Popups();
    if (!popups) return;
    // Closes the current popup only if it is an unlock notice, so a popup of another type on top
    // stays open.
    if (popups->TopType() == PopupType::CommonUnlockPopup) popups->HideCurrentPopup();
}

// A new insignia of that rank in a random empty cell; without a board scene,
// straight into the stored ranks (the same draw of the cell).
void CreateBoardItem(int rank) {
    if (MapManager::HasInstance() && MapManager::IsBuilt()) {
        MapManager::Instance()->CreateItem(rank);
        return;
    }
    // A rank below 1 marks an empty cell. With ranks 3, 0, 2, 0 the list holds cells 1 and 3, and
    // the draw from 0 up to but not including 2 picks one of them for the new rank.
    std::vector<size_t> empty;
    for (size_t i = 0; i < GDM::itemLevels.size(); ++i)
        if (GDM::itemLevels[i] < 1) empty.push_back(i);
    // With no empty cell nothing is placed, and the draw is never made over an empty range.
    if (empty.empty()) return;
    GDM::itemLevels[empty[static_cast<size_t>(Random::Range(0, static_cast<int>(empty.size())))]] =
        rank;
    // The stored ranks were written directly here, so the capacity count has to be recomputed by
    // hand.
    GDM::CalculateCapacityCount();
}

void LuckyBoxNotice(int rank) {
    CommonUnlockPopupData data;
    data.title = LocalizationText::GetText("POPUP_LUCKYBOX_TITLE");
    data.desc = LocalizationText::GetRankText(rank);
    data.buttonDesc = LocalizationText::GetText("POPUP_LUCKYBOX_BUTTON");
    data.buttonAction = ListPurchase::CloseLuckyBoxPopup;
    data.unlockSpr = GameUtils::GetRankImageNameByLang(rank);
    if (const SpriteManager* sprites =
            SpriteManager::HasInstance() ? SpriteManager::Instance() : nullptr) {
        const int band = GameUtils::GetBgColorStep(rank);
        const auto b = static_cast<size_t>(band);
        // The band indexes two tables, so it must fit both; the sign is tested as well because a
        // negative band would turn into a huge unsigned index. Without sprites or a fitting band
        // the notice still opens, with its default background and colour.
        if (band >= 0 && b < sprites->cellFullCommanderSprs.size() &&
            b < sprites->ridialCommanderColors.size()) {
            data.bgSpr = sprites->cellFullCommanderSprs[b];
            data.radialColor = sprites->ridialCommanderColors[b];
        }
    }
    ShowUnlockNotice(std::move(data));
}

// The jewels a confirmation takes, or the shortage; true when paid.
bool PayInConfirmation(const PurchaseContext& context) {
    // The price is taken only now, after the player has confirmed. On false the shortage has
    // already been announced, so callers must skip the effect and the save.
    if (!PurchaseRules::Pay(context.buyType, context.price)) {
        ListPurchase::ShowShortage(context.buyType);
        return false;
    }
    RefreshCurrency(context.buyType);
    return true;
}

}  // namespace

// Fills the data common to the confirmations from a fresh display record, then lets the list
// choose the popup and the action behind its button. Nothing is paid here.
void ListPurchase::ShowConfirmation(const PurchaseContext& context) {
    const ItemDisplayData d = SpecDataManager::GetItemDisplayData(context.list, context.index);
    CommonBuyConfirmPopupData data;
    data.title = d.title.Text();
    data.desc = d.desc_1.Text();
    // Taken from the tap's context rather than the display record, so the amount shown is the
    // amount the confirmation will charge.
    data.price = context.price;
    data.iconSpr = d.imgName.Text();
    data.buyType = context.buyType;
    data.itemData = ScrollItemData(context.list, context.index);

    switch (context.list) {
        case ScrollPanelType::UpgradeScrollPanel: {
            // Depends on both the row and the insignia type of the language. None leads to the
            // plain popup; other values lead to the animated one.
            const GifType gif =
                PurchaseRules::AcademyGifType(context.index, LocalizationText::GetInsgniaType());
            if (gif == GifType::None) {
                ShowBuyConfirm<CommonBuyConfirmPopup>(PopupType::CommonBuyConfirmPopup, data,
                                                      ConfirmUpgrade, context);
                return;
            }
            CommonBuyConfirmGifPopupData gifData;
            // Assigning through the base copies the shared fields in one step and leaves only the
            // gif type to be set.
            static_cast<CommonBuyConfirmPopupData&>(gifData) = data;
            gifData.gifType = gif;
            ShowBuyConfirm<CommonBuyConfirmGifPopup>(PopupType::CommonBuyConfirmGifPopup, gifData,
                                                     ConfirmAcademyUpgrade, context);
            return;
        }
        case ScrollPanelType::ShopScrollPanel: {
            const PackagePurchaseType k = GameUtils::ConvertItemIndexToPackageType(context.index);
            if (k != PackagePurchaseType::None) {
                // Calling an empty std::function would throw, so a package row with no offer
                // installed is logged and ends here.
                if (!openPackageOffer) {
                    Debug::Log("ListPurchase: no package offer for " + std::string(ToString(k)));
                    return;
                }
                // The context is captured by value because the callback runs after the package's
                // purchase, long after this call has returned.
                openPackageOffer(k, [context] { RefreshAfterPackagePurchase(context); });
                return;
            }
            // Changes only what the popup shows; the context passed to the confirmation keeps the
            // buy type of the tap.
            data.buyType = BuyType::Inapp;
            data.isInappCaution = true;
            data.desc = PurchaseRules::ShopConfirmDescription(d);
            ShowBuyConfirm<CommonBuyConfirmPopup>(PopupType::CommonBuyConfirmPopup, data,
                                                  ConfirmInappPurchase, context);
            return;
        }
        case ScrollPanelType::MedalScrollPanel:
            ShowBuyConfirm<CommonBuyConfirmPopup>(PopupType::CommonBuyConfirmPopup, data,
                                                  ConfirmMedalPurchase, context);
            return;
        default:
            return;
    }
}

// Runs in a fixed order: room, payment, effect, save. The row is redrawn at every exit, so it also
// shows the current state after a refusal or a shortage.
void ListPurchase::ConfirmUpgrade(const PurchaseContext& context) {
    // The board may have filled since the tap: check the room before paying.
    if (PurchaseRules::IsLuckyBoxRow(context.index) && !PurchaseRules::HasBoardRoom()) {
        PulseSupplyCounter();
        ShowBanner(LocalizationText::GetText("CAPACITY_FULL"), Color::red());
        Redraw(context);
        return;
    }
    if (PayInConfirmation(context)) {
        UpgradeLogic(context);
        SavePlayer();
    }
    Redraw(context);
}

void ListPurchase::ConfirmAcademyUpgrade(const PurchaseContext& context) {
    // The animated popup differs only in its looks; payment, effect and saving are those of a
    // plain upgrade.
    ConfirmUpgrade(context);
}

void ListPurchase::ConfirmMedalPurchase(const PurchaseContext& context) {
    // The eligible medals first: with none, nothing is paid.
    const std::vector<int> eligible = PurchaseRules::EligibleMedals();
    if (eligible.empty()) {
        // Both cases mean there is nothing to draw: either all medals are open already, or the
        // remaining ones are held back by reputation. The choice only affects the banner's text.
        const TapRefusal refusal = PurchaseRules::AllMedalsOpen()
                                       ? TapRefusal::AllMedalsCollected
                                       : TapRefusal::AllMedalsCollectedForReputation;
        ShowBanner(LocalizationText::GetText(PurchaseRules::RefusalTextKey(refusal)),
                   Color::green());
        Redraw(context);
        return;
    }
    if (!PayInConfirmation(context)) {
        Redraw(context);
        return;
    }
    // Drawn from the list gathered before payment, which is known to hold at least one medal.
    const int m = PurchaseRules::DrawMedal(eligible);
    Debug::Log("####### BUY MEDAL INDEX ranVal / " + std::to_string(m));
    int& level = GDM::medalLevels[static_cast<size_t>(m)];
    // The level, the notice, the sound and the list's respawn go together, and happen only below
    // the cap.
    if (level < SpecDataManager::kMedalLevelCap) {
        level += 1;
        CommonUnlockPopupData notice;
        notice.title = LocalizationText::GetText("POPUP_MEDAL_UNLOCK_TITLE");
        notice.desc = LocalizationText::GetText("MEDAL_TITLE_" + std::to_string(m));
        notice.buttonDesc = LocalizationText::GetText("POPUP_MEDAL_UNLOCK_BUTTON");
        notice.unlockSpr = "medal_" + std::to_string(m);
        notice.buttonAction = CloseMedalUnlockPopup;
        ShowUnlockNotice(std::move(notice));
        PlaySoundWin();
        if (AdmobManager* admob = Admob()) admob->SetMobilizationOrderActiveGapTime();
        // Rebuilds the medal list, passing the medal just drawn; without a board panel the
        // purchase still counts.
        if (GameBoardPanel* panel = GameBoardPanel::Find())
            panel->ReSpawnScrollPanel(ScrollPanelType::MedalScrollPanel, m);
    }
    StartTimer(TimeType::DisableCloudLoad);
    SavePlayer();
    Redraw(context);
}

void ListPurchase::ConfirmInappPurchase(const PurchaseContext& context) {
    if (!Platform::HasCurrent()) return;
    Store& store = Platform::Current().store();
    // One purchase at a time: the store refuses another while one runs, and
    // nothing is paid here either way.
    if (store.purchaseInProgress()) Debug::Log("ListPurchase: a store purchase is in progress");
    // Hands the row's index to the store as the product. No jewels are added and nothing is saved
    // at this point.
    store.Purchase(context.index);
}

void ListPurchase::CloseLuckyBoxPopup() {
    CloseTopUnlockPopup();
}

void ListPurchase::CloseMedalUnlockPopup() {
    CloseTopUnlockPopup();
}

// Applies an upgrade that has already been paid for. It doesn't save, so the caller must do so
// afterwards, as both the direct tap and the confirmation do.
void ListPurchase::UpgradeLogic(const PurchaseContext& context) {
    const int i = context.index;
    if (PurchaseRules::IsLuckyBoxRow(i)) {
        // Lucky boxes keep their level: they can be bought again and again.
        const int rank = PurchaseRules::DrawLuckyBoxRank(i);
        PlaySoundWin();
        Blink(context, 0);
        LuckyBoxNotice(rank);
        CreateBoardItem(rank);
        StartTimer(TimeType::DisableCloudLoad);
        return;
    }
    // Guards the array access below: an index outside the upgrade table changes nothing.
    if (i < 0 || i >= SpecDataManager::kUpgrades) return;
    int& level = GDM::upgradeLevels[static_cast<size_t>(i)];
    // Raised before the switch, because the recalculations below take no argument and must find
    // the new level already stored. A level at its maximum stays there.
    if (level < SpecDataManager::GetUpgradeMax(i)) level += 1;
    switch (static_cast<UpgradeLevelType>(i)) {
        case UpgradeLevelType::NCOAcademyLevel:
            // Turns the academy display to the branch just bought before it is refreshed; the five
            // officer rows below share the other setting.
            GDM::academyToggleState = AcademyToggleStateType::NCO;
            RefreshAcademyAndBuffs();
            break;
        case UpgradeLevelType::OfficerAcademyLevel:
        case UpgradeLevelType::OBCLevel:
        case UpgradeLevelType::OACLevel:
        case UpgradeLevelType::CSCLevel:
        case UpgradeLevelType::BattalionCommander:
            GDM::academyToggleState = AcademyToggleStateType::Military;
            RefreshAcademyAndBuffs();
            break;
        case UpgradeLevelType::MaxCapacityLevel:
            RefreshSupplyText();
            break;
        case UpgradeLevelType::MaxEnlistCountLevel:
            GDM::SetMaxEnlistCount();
            break;
        case UpgradeLevelType::EnlistTimeLevel:
            GDM::SetEnlistTickGap();
            break;
        case UpgradeLevelType::SupplyTimeLevel:
            GDM::SetSupplyLiftTickGap();
            break;
        case UpgradeLevelType::MobilizationOrderLevel:
            if (AdmobManager* admob = Admob()) admob->SetMobilizationOrderActiveGapTime();
            break;
        case UpgradeLevelType::MobilizationOrderCoolTimeLevel:
            GDM::SetMobilizationCoolTimeTickGap();
            break;
        case UpgradeLevelType::GeneralMobilization:
            GDM::generalMobilizationOn = true;
            break;
        // The remaining upgrades need no follow-up here beyond their raised level.
        default:
            break;
    }
    // Reached only by levelled upgrades; lucky boxes have returned above after their own sound and
    // blink.
    PlayForUpgrade();
    Blink(context, 0);
}

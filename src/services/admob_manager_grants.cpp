// What starting each timer grants (between its stamp and the stamp's save).

#include <algorithm>
#include <string>

#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "services/ad_rules.h"
#include "services/admob_manager.h"
#include "services/services_seams.h"
#include "shell/effect_manager.h"
#include "shell/popup_manager.h"

using GDM = GameDataManager;

namespace {
// Owning the permanent removal is not enough: removeAdOn must be set as well for a reward to count
// as free.
bool FreeReward() {
    return GDM::isRemoveAdsForeverPurchased && GDM::removeAdOn;
}

// Without an effect manager only the banner is lost; the grant that asked for it goes on.
void GreenBanner(const std::string& text) {
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowTextEffect(text, Color::green(), 0.7f);
}

std::string Txt(std::string_view key) {
    return LocalizationText::GetText(key);
}

// Closes whichever popup is on top, unlike ClosePopupByIdentity, which needs to know the popup.
void ClosePopup() {
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
}

// Closes that popup wherever it stands in the stack.
void ClosePopupByIdentity(Popup& popup) {
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    // The top popup goes through the manager's own hide; the path below is for one that is not on
    // top.
    if (popups->currentPopup.Live() == &popup) {
        popups->HideCurrentPopup();
        return;
    }
    const Handle<Popup> h(&popup);
    // The handle leaves the reserved list before the object is destroyed, so the list keeps no
    // entry for a popup that is gone.
    std::erase(popups->reservedPopups, h);
    popup.gameObject().scene().Destroy(&popup.gameObject());
}

// The operation's grant: its popup is the one the request came from, or,
// for a request that named none, the special-operation popup on top.
void GrantOperation(TimeType timer, const Handle<Popup>& origin) {
    if (FreeReward()) GreenBanner(Txt("REWARD_ADS_FREE"));
    // Also null when the request named a popup that is no longer live; the fallback to the top
    // popup then applies too.
    Popup* popup = origin.Live();
    if (!popup) {
        PopupManager* popups = PopupManager::Instance();
        Popup* top = popups ? popups->currentPopup.Live() : nullptr;
        if (top && top->popupType == PopupType::SpecialOperationPopup) popup = top;
    }
    // The operation's start may close the popup itself, so a handle is kept and asked again
    // afterwards instead of trusting the raw pointer.
    const Handle<Popup> held(popup);
    // `popup` may still be null here: the operation starts all the same, and there is simply
    // nothing to close.
    services_seams::StartOperation(popup, ad_rules::OperationOfTimer(timer));
    if (Popup* still = held.Live()) ClosePopupByIdentity(*still);
}
}  // namespace

// Called by way of StartTimeData, when the stamp is already set but not yet saved. A timer without
// a case of its own gets no further effect.
void AdmobManager::GrantTimeReward(TimeType timer) {
    switch (timer) {
        case TimeType::DoubleGoldReward:
            GreenBanner(ad_rules::WithFreePrefix(Txt("TEXT_EFFECT_DOUGLE_GOLD"), FreeReward()));
            ClosePopup();
            GDM::isDoubleGold = true;
            GDM::enableAdDoubleGoldPassCount = 0;
            break;
        case TimeType::RemoveAdsReward:
            GDM::enableAdRemoveAdsRewardPassCount = 0;
            // The banner depends on the permanent removal; the count is reset and the popup closed
            // either way.
            if (GDM::isRemoveAdsForeverPurchased) GreenBanner(Txt("TEXT_EFFECT_REMOVE_AD"));
            ClosePopup();
            break;
        case TimeType::JewelReward:
            GreenBanner(Txt("TEXT_EFFECT_JEWEL_REWARD"));
            if (EffectManager* effects = EffectManager::Instance())
                effects->ShowDiamondEffectGroup(Vector3{}, DestTarget::JewelImage, 10, 10);
            services_seams::SendAppEventJewelEarnedByJewelAds(10);
            GDM::enableAdJewelRewardPassCount = 0;
            ClosePopup();
            break;
        case TimeType::Retry:
            if (GameManager* gm = GameManager::Instance()) gm->Retry();
            services_seams::PlayForBattleStart();
            // The text is chosen after Retry() has run, so IsBossStage() answers for the stage
            // that call leaves.
            GreenBanner(ad_rules::WithFreePrefix(
                Txt(GameUtils::IsBossStage() ? "TEXT_EFFECT_RETRY_BOSS" : "TEXT_EFFECT_RETRY"),
                FreeReward()));
            ClosePopup();
            break;
        case TimeType::MobilizationOrderActive:
            GreenBanner(ad_rules::MobilizationOrderBannerText(GDM::generalMobilizationOn,
                                                              mobilizationOrderActiveGapTime));
            services_seams::PlayMobilization();
            ClosePopup();
            break;
        case TimeType::MobilizationReward:
            // No banner, sound or popup closing here: processStartTimeData starts
            // MobilizationOrderActive right after, and that case does all three.
            GDM::enableAdMobilizationRewardPassCount = 0;
            break;
        case TimeType::JewelDungeon:
        case TimeType::Ftx:
            // grantOrigin() names the requesting popup only while the grant runs, so it is read
            // here and passed on.
            GrantOperation(timer, grantOrigin());
            break;
        case TimeType::GoldLuckyBoxClaim: {
            // Twice the popup's gold: 500 gives 1000. It is 0 when the hook is empty or returns no
            // value. Banner and effect use the same amount.
            const int64_t amount = 2 * services_seams::GoldLuckyBoxAddGold();
            GreenBanner(
                ad_rules::GoldLuckyBoxClaimBannerText(amount, GDM::isRemoveAdsForeverPurchased));
            if (EffectManager* effects = EffectManager::Instance())
                effects->ShowGoldEffectGroup(Vector3{}, amount, 10);
            ClosePopup();
            break;
        }
        default:
            // Rating, the boss timers, DisableCloudLoad and the fractional
            // clocks: the stamp is the whole effect.
            break;
    }
}

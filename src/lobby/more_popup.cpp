/*
 * Runs the more-stages popup, from drawing its stage buttons to starting a stage or sending the
 * player to the shop. SetPopup stores the first level and Refresh hands each button its own; a
 * button keeps the drawn price and open state for its next tap. A tap that can be paid for takes
 * the jewels, closes popups and enters battle, while a shortage starts a delayed move to the shop.
 * The static needDelay flag is shared by the buttons and marks that move as pending.
 */
#include "lobby/more_popup.h"

#include "lobby/game_board_panel.h"
#include "lobby/lobby_seams.h"
#include "lobby/stage_list_look.h"
#include "lobby/stage_start.h"
#include "model/game_data_manager.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/ui/graphic.h"
#include "shell/app_event_manager.h"
#include "shell/effect_manager.h"
#include "shell/popup_manager.h"
#include "shell/ui_control_manager.h"

// ---- PartStageButton

void PartStageButton::SetButton(int32_t newLevel) {
    level = newLevel;
    // The look depends on the current stage and VIP state, so the button must be set again after
    // either changes; Refresh does this after a purchase.
    const PartStageLook look =
        DrawPartStage(level, GameDataManager::stage, GameDataManager::stageVipPurchased);
    isOpened = look.isOpened;
    SetShown(openRootObj, look.openRootShown);
    SetShown(lockImageObj, look.lockShown);
    if (Image* image = buttonImage.Live()) image->sprite = StageButtonSprite(look.background);
    // A locked button stops here, and its label, price and icons keep whatever they held before.
    if (!isOpened) return;
    Text* label = stageText.Live();
    Text* priceLabel = priceText.Live();
    if (look.labelAndPriceWhite) {
        if (label) label->color = Color::white();
        if (priceLabel) priceLabel->color = Color::white();
    }
    if (label) {
        label->text = look.label;
        label->transform().localPosition = Vector3{0.0f, look.labelY, 0.0f};
    }
    price = look.price;
    SetShown(vipFreeIcon, look.vipFreeShown);
    if (Image* jewel = jewelImage.Live()) SetShown(jewel->gameObject().handle(), look.priceShown);
    if (priceLabel) {
        SetShown(priceLabel->gameObject().handle(), look.priceShown);
        if (look.priceShown) priceLabel->text = GameMath::IntText(price);
    }
}

void PartStageButton::OnClickButton() {
    // Uses the price stored by the last SetButton, so the player is charged what the button shows.
    switch (DecidePartStageTap(isOpened, MorePopup::needDelay, GameDataManager::jewel, price)) {
        case PartStageTap::Ignored:
            return;
        case PartStageTap::Shortage:
            if (EffectManager* effects = EffectManager::Instance())
                effects->ShowNotEnoughMoneyText(BuyType::Jewel);
            // Further taps may repeat the shortage text, but only one shop redirect is started at
            // a time.
            if (!MorePopup::needDelay) {
                MorePopup::needDelay = true;
                StartRoutine(processShowShopPanel());
            }
            return;
        case PartStageTap::Start:
            break;
    }
    // Clamped so the balance cannot drop below zero; a free stage has price 0 and leaves it
    // unchanged.
    GameDataManager::jewel = std::max(0, GameDataManager::jewel - price);
    if (UIControlManager* ui = UIControlManager::Instance()) ui->RefreshJewelText();

    const std::string position = GameMath::IntText(GameUtils::GetStageInEpisode(level));
    AppEventManager::SendAppEventJewelConsumedByPartStage(level, price);
    if (price == 0)
        EventAnalyticsManager::SendPartStageFreeEvent(position);
    else
        EventAnalyticsManager::SendPartStageJewelEvent(position, price);

    SetNormalStageStart(level);
    if (PopupManager* popups = PopupManager::Instance()) {
        // Called twice to close the top two popups of the stack before the battle panel takes
        // over.
        popups->HideCurrentPopup();
        popups->HideCurrentPopup();
    }
    ChangePanelToBattle();
    PlayForBattleStartSound();
    RequestInterstitialAfterStart();
}

Routine PartStageButton::processShowShopPanel() {
    co_await WaitSeconds(0.7f);
    // Cleared after the wait so that a later shortage can start a new redirect.
    MorePopup::needDelay = false;
    // Closing the more-stages popup stops this routine after the step, so
    // the step finishes everything.
    if (PopupManager* popups = PopupManager::Instance()) {
        popups->HideCurrentPopup();
        popups->HideCurrentPopup();
    }
    if (GameBoardPanel* lobby = GameBoardPanel::Find())
        lobby->SpawnScrollPanel(ScrollPanelType::ShopScrollPanel);
    else
        Debug::LogWarning("processShowShopPanel: no lobby panel to open the shop on");
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowTextEffect(LocalizationText::GetText("PX_WELCOME"), Color::blue(), 0.7f);
}

// ---- StageVipButton

void StageVipButton::OnClick() {
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    Popup* offer = popups->ShowPopup(PopupType::PackagePurchasePopup);
    if (!offer) return;
    // The callback captures a copy of this handle and not the button, which may be gone by the
    // time the purchase completes.
    const Handle<MorePopup> target = morePopup;
    StageListSeams::SetUpPackagePurchase(*offer, PackagePurchaseType::StageVIP,
                                         [target] { RefreshAfterPurchase(target); });
}

void StageVipButton::RefreshAfterPurchase(Handle<MorePopup> popup) {
    // The purchase may complete after the more-stages popup has closed.
    if (MorePopup* p = popup.Live()) p->Refresh();
}

// ---- MorePopup

void MorePopup::SetPopup(int32_t newLevel) {
    level = newLevel;
    Refresh();
}

void MorePopup::Refresh() {
    SetShown(stageVipRoot, StageVipOfferShown(GameDataManager::isRemoveAdsForeverPurchased,
                                              GameDataManager::isStarterPackPurchased,
                                              GameDataManager::stageVipPurchased));
    for (size_t i = 0; i < partStageButtons.size(); ++i) {
        // Buttons cover consecutive levels: with level 41 the first shows 41 and the third 43.
        if (PartStageButton* b = partStageButtons[i].Live())
            b->SetButton(level + static_cast<int32_t>(i));
    }
}

void MorePopup::OnEnable() {
    // Closing the popup during the 0.7 second wait stops the routine before it clears the flag.
    // Resetting it on both enable and disable keeps a stale flag from blocking the next redirect.
    needDelay = false;
}

void MorePopup::OnDisable() {
    needDelay = false;
}

/*
 * Adds a rank animation to the purchase confirmation. The overload for the gif record stores its
 * type and hands over to the base-record overload, which fills the popup and fires the trigger for
 * that type and the insignia style.
 */
#include "shell/common_buy_confirm_gif_popup.h"

#include "model/localization_text.h"
#include "platform/ui/animator.h"

std::string_view GifTrigger(GifType gifType, std::string_view insigniaType) {
    const bool korean = insigniaType == "KR" || insigniaType == "KRN";
    switch (gifType) {
        case GifType::NCO:
            return korean ? "nco" : "us_nco";
        case GifType::Officer:
            return korean ? "officer" : "us_officer";
        case GifType::General:
            return korean ? "general" : "us_general";
        default:
            return {};
    }
}

void CommonBuyConfirmGifPopup::SetData(const CommonBuyConfirmPopupData& popupData) {
    CommonBuyConfirmPopup::SetData(popupData);
    const std::string_view trigger = GifTrigger(gifType, LocalizationText::GetInsgniaType());
    if (trigger.empty()) return;
    if (Animator* a = animator.Live()) a->SetTrigger(trigger);
}

void CommonBuyConfirmGifPopup::SetData(const CommonBuyConfirmGifPopupData& popupData) {
    // Stored before the call below, because that overload reads the member to choose the trigger.
    gifType = popupData.gifType;
    // The cast selects the other overload; without it this one would call itself endlessly.
    SetData(static_cast<const CommonBuyConfirmPopupData&>(popupData));
}

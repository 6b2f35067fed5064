#pragma once
// The buy confirmation with an animated rank.

#include <string_view>

#include "platform/core/handle.h"
#include "shell/common_buy_confirm_popup.h"

class Animator;

// The rank animation's trigger for a style: the Korean styles have their own;
// empty for None.
std::string_view GifTrigger(GifType gifType, std::string_view insigniaType);

class CommonBuyConfirmGifPopup : public CommonBuyConfirmPopup {
  public:
    Handle<Animator> animator;
    GifType gifType = GifType::None;

    void SetData(const CommonBuyConfirmPopupData& popupData) override;
    void SetData(const CommonBuyConfirmGifPopupData& popupData);
};

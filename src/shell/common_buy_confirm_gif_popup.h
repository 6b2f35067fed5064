#pragma once
// The buy confirmation with an animated rank.

#include "platform/core/handle.h"
#include "shell/common_buy_confirm_popup.h"

class Animator;

class CommonBuyConfirmGifPopup : public CommonBuyConfirmPopup {
  public:
    Handle<Animator> animator;
    GifType gifType = GifType::None;

    void SetData(const CommonBuyConfirmPopupData& popupData) override;
    void SetData(const CommonBuyConfirmGifPopupData& popupData);
};

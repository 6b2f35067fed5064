#pragma once
// The question before a purchase, with its price.

#include "platform/core/handle.h"
#include "shell/common_popup_data.h"
#include "shell/popup.h"

class Button;
class Image;
class Text;

class CommonBuyConfirmPopup : public Popup {
  public:
    Handle<Text> titleText, descText;
    Handle<Image> iconImage;
    Handle<Text> priceText;
    Handle<Button> button;
    Handle<Image> buttonIconImage;  // the currency on the button
    Handle<Text> inappCautionText;
    CommonBuyConfirmPopupData data;

    virtual void SetData(const CommonBuyConfirmPopupData& popupData);
    void DumpFields(nlohmann::json& fields) const override;
};

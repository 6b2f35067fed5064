#include "shell/common_unlock_popup.h"

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {
void SetIfGiven(const Handle<Text>& text, const std::string& value) {
    if (value.empty()) return;
    if (Text* t = text.Live()) t->text = value;
}
}  // namespace

void CommonUnlockPopup::SetData(const CommonUnlockPopupData& popupData) {
    data = popupData;
    if (data.buttonAction) {
        if (Button* b = button.Live()) b->onClick.Connect(gameObject(), data.buttonAction);
    }
    SetIfGiven(titleText, data.title);
    SetIfGiven(descText, data.desc);
    SetIfGiven(buttonText, data.buttonDesc);
    if (!data.unlockSpr.empty()) {
        if (Image* image = unlockImage.Live()) image->sprite = data.unlockSpr;
    }
    if (!data.bgSpr.empty()) {
        if (Image* image = bgImage.Live()) image->sprite = data.bgSpr;
    }
    for (const Handle<Image>& radial : radialImages) {
        if (Image* image = radial.Live()) image->color = data.radialColor;
    }
}

/*
 * Fills the unlock notice from its record, leaving the template's texts and sprites where the
 * record is empty.
 */
#include "shell/common_unlock_popup.h"

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "shell/common_popup_fill.h"

void CommonUnlockPopup::SetData(const CommonUnlockPopupData& popupData) {
    data = popupData;
    ConnectIfGiven(button, gameObject(), data.buttonAction);
    SetIfGiven(titleText, data.title);
    SetIfGiven(descText, data.desc);
    SetIfGiven(buttonText, data.buttonDesc);
    if (!data.unlockSpr.empty()) {
        if (Image* image = unlockImage.Live()) image->sprite = data.unlockSpr;
    }
    if (!data.bgSpr.empty()) {
        if (Image* image = bgImage.Live()) image->sprite = data.bgSpr;
    }
    // The colour has no "not given" test: a record that never sets it applies whatever its
    // constructor left there.
    for (const Handle<Image>& radial : radialImages) {
        if (Image* image = radial.Live()) image->color = data.radialColor;
    }
}

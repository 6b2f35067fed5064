// The common popups' fields in `dump popup`.

#include <nlohmann/json.hpp>

#include "platform/ui/graphic.h"
#include "shell/common_buy_confirm_popup.h"
#include "shell/common_popup.h"
#include "shell/common_unlock_popup.h"
#include "shell/popup_fields.h"

using namespace popup_fields;

// The keys repeat the member names by hand, so renaming a member leaves the dump key as it was
// until it is changed here too.
void CommonPopup::DumpFields(nlohmann::json& f) const {
    f["titleText"] = TextField(titleText);
    f["descText"] = TextField(descText);
    f["buttonText"] = TextField(buttonText);
    f["radialRootObj"] = ShownField(radialRootObj);
}

// CommonBuyConfirmGifPopup declares no override of its own, so it dumps these same fields and its
// gif type does not appear.
void CommonBuyConfirmPopup::DumpFields(nlohmann::json& f) const {
    f["titleText"] = TextField(titleText);
    f["descText"] = TextField(descText);
    f["iconImage"] = ImageField(iconImage);
    f["priceText"] = TextField(priceText);
    f["buttonIconImage"] = ImageField(buttonIconImage);
    f["inappCautionText"] = TextField(inappCautionText);
}

// The radial images are left out, so their colour cannot be checked from this dump.
void CommonUnlockPopup::DumpFields(nlohmann::json& f) const {
    f["titleText"] = TextField(titleText);
    f["descText"] = TextField(descText);
    f["buttonText"] = TextField(buttonText);
    f["unlockImage"] = ImageField(unlockImage);
    f["bgImage"] = ImageField(bgImage);
}

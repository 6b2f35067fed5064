#pragma once
// The base of every popup: opened by the popup stack, scaled in, destroyed
// when closed.

#include <nlohmann/json_fwd.hpp>

#include "model/enums_popup.h"
#include "platform/core/object.h"

class Popup : public Behaviour {
  public:
    PopupType popupType = PopupType::FailedPopup;

    // Scale 0 to 1 over 0.1 s, then DoAfterTweenOpen (skipped when the popup
    // is closed before the scale-in ends).
    void TweenOpen();
    virtual void DoAfterTweenOpen() {}
    // Flags the click for the battle's input, plays the click, closes the top.
    virtual void OnClickClose();
    // Its own fields for `dump popup` (see shell/popup_fields.h), added to
    // the type the dump writes.
    virtual void DumpFields(nlohmann::json& fields) const;
};

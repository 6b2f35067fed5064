/*
 * Declares the popup that presents an unlock: SetData copies a record and writes it into the
 * widgets behind the handles.
 */
#pragma once
// The notice of something a purchase unlocked.

#include <vector>

#include "platform/core/handle.h"
#include "shell/common_popup_data.h"
#include "shell/popup.h"

class Button;
class Image;
class Text;

class CommonUnlockPopup : public Popup {
  public:
    Handle<Text> titleText, descText, buttonText;
    Handle<Image> unlockImage, bgImage;
    // All of these take the record's one radialColor.
    std::vector<Handle<Image>> radialImages;
    Handle<Button> button;
    CommonUnlockPopupData data;

    void SetData(const CommonUnlockPopupData& popupData);
    void DumpFields(nlohmann::json& fields) const override;
};

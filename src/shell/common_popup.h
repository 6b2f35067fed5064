#pragma once
// A message with one action.

#include "platform/core/handle.h"
#include "shell/common_popup_data.h"
#include "shell/popup.h"

class Button;
class GameObject;
class Text;

class CommonPopup : public Popup {
  public:
    Handle<Text> titleText, descText, buttonText;
    Handle<Button> button;
    CommonPopupData data;
    Handle<GameObject> radialRootObj;

    void SetData(const CommonPopupData& popupData);
    // The cloud-load lock counts down while it shows.
    void Update() override;
    void DumpFields(nlohmann::json& fields) const override;
};

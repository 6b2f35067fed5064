#pragma once
// The offer to replay a lost stage for a rewarded ad; closing it leads to
// the failed summary.

#include "platform/core/handle.h"
#include "shell/popup.h"

class AdButton;
class Text;

class RetryPopup : public Popup {
  public:
    Handle<Text> currentStageText, descText;
    Handle<AdButton> adButton;  // the Retry reward timer

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClickClose() override;
    void DumpFields(nlohmann::json& fields) const override;
};

#pragma once
// The summary of a lost battle, with the way back to the lobby.

#include "platform/core/handle.h"
#include "shell/popup.h"

class Text;

class FailedPopup : public Popup {
  public:
    Handle<Text> descText;

    void SetResultText();
    void OnClick();
    void DumpFields(nlohmann::json& fields) const override;
};

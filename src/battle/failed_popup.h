#pragma once
// The summary of a lost battle, with the way back to the lobby.

#include "battle/result_summary.h"
#include "platform/core/handle.h"
#include "shell/popup.h"

class Text;

class FailedPopup : public Popup {
  public:
    Handle<Text> descText;

    void Awake() override;
    void SetResultText();
    void OnClick();
    void DumpFields(nlohmann::json& fields) const override;

  private:
    FailedSummary summary_;  // kept: a loss writes it inside a fixed step
};

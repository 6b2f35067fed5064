#pragma once
// The reward of a beaten boss, with the way back to the lobby.

#include "platform/core/handle.h"
#include "shell/popup.h"

class Text;

class BossClearPopup : public Popup {
  public:
    Handle<Text> descText, rewardText, reputationText;

    void OnEnable() override;
    void SetResultText();
    void OnClick();
    void DumpFields(nlohmann::json& fields) const override;

  private:
    // The amounts shown, paid as shown by the button.
    int jewels_ = 0;
    int reputationReward_ = 0;
};

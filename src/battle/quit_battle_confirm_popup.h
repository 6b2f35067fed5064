#pragma once
// The question before abandoning a battle; the battle stands still meanwhile.

#include "shell/popup.h"

class QuitBattleConfirmPopup : public Popup {
  public:
    bool isClickYes = false;

    void DoAfterTweenOpen() override;
    void OnClickYes();
    void OnClickNo();
    void OnDisable() override;
    void DumpFields(nlohmann::json& fields) const override;
};

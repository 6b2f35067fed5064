#pragma once
// The scene button that asks for one timer's reward: a rewarded ad, or for
// owners of the remove-ads package who switched the ad removal on, the
// reward itself one frame later.

#include "model/enums.h"
#include "platform/core/routine.h"
#include "shell/button_base.h"

class AdButton : public ButtonBase {
  public:
    TimeType timeType = TimeType::DoubleGoldReward;

    // Listens to the Button on the same object (added before this).
    void Awake() override;
    void OnClick();

  private:
    Routine processFreeReward();
};

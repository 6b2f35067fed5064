#pragma once
// The lobby's battle and boss buttons: they open the stage list and the boss list.

#include "shell/button_base.h"

class BattleButton : public ButtonBase {
  public:
    // Saves locally, opens the stage list, then completes the tutorial's Battle_3.
    void OnClick();
};

class BossButton : public ButtonBase {
  public:
    void OnClick();
};

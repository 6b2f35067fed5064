#pragma once
// The lobby button that closes the open list and brings the battle and
// boss buttons back.

#include "shell/button_base.h"

class ClosePopupButton : public ButtonBase {
  public:
    void Start() override;
    void OnClick();
};

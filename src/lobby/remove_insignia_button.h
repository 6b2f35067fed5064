#pragma once
// The lobby button that offers to remove the board's lowest piece.

#include "shell/button_base.h"

class RemoveInsigniaButton : public ButtonBase {
  public:
    void Start() override;
    void OnClick();
};

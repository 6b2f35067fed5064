#pragma once
// The base of the game's buttons: a click sound on every click.

#include "platform/core/object.h"

class ButtonBase : public Behaviour {
  public:
    // Cells the button takes in the option grids; 0 before a button removes itself.
    int buttonCount = 1;

    void Start() override;
    void PlayClickSound();
};

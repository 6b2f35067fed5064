#pragma once
// Would move its element to yPosition on a notched screen. The game treats
// no screen as notched, so it leaves every element where the scene put it.

#include "platform/core/object.h"

class SupportNotchScreen : public Behaviour {
  public:
    float yPosition = 0.0f;

    void Start() override;
};

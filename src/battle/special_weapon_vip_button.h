#pragma once
// Sells the special-weapon VIP privilege (the first weapon of a stage free).

#include "platform/core/object.h"

class SpecialWeaponVipButton : public Behaviour {
  public:
    void OnClick();
    void Start() override;
};

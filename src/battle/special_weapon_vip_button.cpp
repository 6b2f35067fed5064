#include "battle/special_weapon_vip_button.h"

void SpecialWeaponVipButton::Start() {}
void SpecialWeaponVipButton::OnClick() {}

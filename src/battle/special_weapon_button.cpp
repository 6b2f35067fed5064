#include "battle/special_weapon_button.h"

void SpecialWeaponButton::Start() {
    ButtonBase::Start();
}
void SpecialWeaponButton::OnClick() {}
void SpecialWeaponButton::CheckAndUse() {}
bool SpecialWeaponButton::EnableUse() const {
    return false;
}
bool SpecialWeaponButton::CheckUseLimitInCombatPowerValuation() const {
    return false;
}
void SpecialWeaponButton::RefreshButtonColor() {}
void SpecialWeaponButton::RefreshPrice() {}
Routine SpecialWeaponButton::processShowPackagePurchasePopup() {
    co_return;
}
int SpecialWeaponButton::UseCount() const {
    return 0;
}
bool SpecialWeaponButton::OwnRefusal() const {
    return false;
}
WeaponContext SpecialWeaponButton::Context() const {
    return {};
}
void SpecialWeaponButton::ApplyPriceLook() {}
void SpecialWeaponButton::ApplyUsableLook(bool) {}
void SpecialWeaponButton::RunWeaponStep() {}
int BombButton::CalculatePrice() const {
    return 0;
}
int EmpButton::CalculatePrice() const {
    return 0;
}
bool EmpButton::CheckUnlockCondition() const {
    return false;
}
void EmpButton::ApplyUsableLook(bool) {}

#include "battle/battle_controls.h"

void OncePerStageButton::SetButtonEnable(bool enable) {
    isEnable = enable;
}
void OncePerStageButton::RefreshButtonColor() {}
void PassButton::Start() {
    ButtonBase::Start();
}
void PassButton::OnClick() {}
void RefreshBallsButton::Start() {
    ButtonBase::Start();
}
void RefreshBallsButton::OnClick() {}
void AimingTypeButton::Start() {
    ButtonBase::Start();
}
void AimingTypeButton::Refresh() {}
void AimingTypeButton::OnClick() {}
bool AimingTypeButton::EnableChangeAimingType() const {
    return false;
}
void AimingTypeButton::RefreshButtonColor() {}
void GameButton::Start() {
    ButtonBase::Start();
}
void GameButton::OnPointerDown() {}
void GameButton::OnPointerUp() {}
void GameButton::OnPointerExit() {}
void GameButton::OnClick() {}

#include "battle/lock_button.h"

void LockButton::Start() {
    ButtonBase::Start();
}
void LockButton::OnClick() {}
bool LockButton::EnableLockButton() const {
    return false;
}
void LockButton::RefreshButtonColor() {}
void LockButton::RefreshImage() {}

#include "lobby/enlist_button.h"

void EnlistButton::Start() {
    ButtonBase::Start();
}
void EnlistButton::Update() {}
void EnlistButton::RefreshEnlistText() {}
void EnlistButton::RefreshProgress() {}
void EnlistButton::RefreshLook() {}
void EnlistButton::SetProgressPos() {}
void EnlistButton::TweenEnlistText() {}
void EnlistButton::OnClick() {}

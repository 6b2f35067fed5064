/*
 * Hooks the button's click to a request for the removal popup; the removal itself happens there.
 */
#include "lobby/remove_insignia_button.h"

#include "platform/ui/button.h"
#include "shell/optional_manager.h"
#include "shell/popup_manager.h"
#include "shell/ui_control_manager.h"

void RemoveInsigniaButton::Start() {
    ButtonBase::Start();
    if (Button* button = GetComponent<Button>()) {
        // The callback holds a handle instead of a bare pointer, so a click arriving after the
        // component is gone does nothing.
        Handle<RemoveInsigniaButton> self(this);
        button->onClick.Connect(gameObject(), [self] {
            // The lobby's controls take no taps while the shutter moves.
            const UIControlManager* ui = OptionalManager<UIControlManager>();
            if (ui && ui->IsChanging()) return;
            if (RemoveInsigniaButton* b = self.Live()) b->OnClick();
        });
    }
}

void RemoveInsigniaButton::OnClick() {
    if (PopupManager* popups = OptionalManager<PopupManager>())
        popups->ShowPopup(PopupType::RemoveInsigniaPopup);
}

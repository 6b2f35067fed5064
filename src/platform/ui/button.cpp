/*
 * Turns pointer events into signals, with pressed_ carrying the state from a press to its release.
 * A press sets it only on an interactable button, and up and exit do nothing without it.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas.h"

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Color Button::tint() const {
    if (transition == Transition::None) return Color::white();
    // Tested before pressed_, so a held button that stops being interactable shows the disabled
    // colour.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::Click() {
    if (IsInteractable()) onClick.Emit();
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
}

void Button::OnPointerDown(PointerEventData& /*eventData*/) {
    if (!IsInteractable()) return;
    pressed_ = true;
    onPointerDown.Emit();
}

void Button::OnPointerUp(PointerEventData& /*eventData*/) {
    if (!pressed_) return;
    // Cleared before the signal, so up listeners already see isPressed() as false.
    pressed_ = false;
    onPointerUp.Emit();
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    Click();
}

void Button::OnPointerExit(PointerEventData& /*eventData*/) {
    // pressed_ is left set here, so an up signal can still follow an exit.
    if (!pressed_) return;
    onPointerExit.Emit();
}

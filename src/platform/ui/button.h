#pragma once
// A button: click listeners in the order they were connected, fired by a tap
// that starts and ends on it without a drag. A button that is not
// interactable (its own flag, a disabled component, or a CanvasGroup above it
// that is not interactable) ignores clicks and presses.
//
// The pointer signals serve buttons that act while held: down fires on a
// press of an interactable button; up and exit fire after such a press (up
// when the pointer is released or a drag takes the press over, exit when
// the pointer leaves it), so a held state always ends.

#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint };

    Signal<> onClick;
    Signal<> onPointerDown;
    Signal<> onPointerUp;
    Signal<> onPointerExit;

    bool interactable = true;
    // The graphic that shows the button's state; the first graphic on the
    // object when none is set at wake. May be switched at any time.
    Handle<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // The tint the drawer multiplies the target graphic's colour by.
    Color tint() const;
    // Fires the click listeners as a tap would (nothing when not interactable).
    void Click();

    void Awake() override;
    void OnDisable() override { pressed_ = false; }
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

  private:
    bool pressed_ = false;
};

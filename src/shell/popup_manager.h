#pragma once
// The popup stack. The newest popup sits above a dimmer; the ones below stay
// visible beneath it; closing the newest destroys it and brings the one
// below back above the dimmer. Until the popups themselves are built, each
// type opens a placeholder that shows the type's name.

#include <string>
#include <vector>

#include "model/enums_popup.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/singleton.h"

class Popup : public Behaviour {
  public:
    PopupType popupType = PopupType::FailedPopup;

    // Scales in from 0 to 1 over 0.1 s, then DoAfterTweenOpen.
    void TweenOpen();
    virtual void DoAfterTweenOpen() {}
    // Flags the click for the battle input and closes the top popup.
    virtual void OnClickClose();
};

class PopupManager : public MonoSingleton<PopupManager> {
  public:
    Handle<GameObject> popupRoot;
    Handle<GameObject> background;  // the dimmer
    Handle<Popup> currentPopup;
    std::vector<Handle<Popup>> reservedPopups;  // oldest first

    Popup* ShowPopup(PopupType type);
    void HideCurrentPopup();
    void TurnOffCurrentPopup();
    void ShowLastReservedPopup();
    // Closes every open popup, newest first.
    void HideAllPopups();

    // The type of the top popup, none when the stack is empty.
    bool HasPopup() const;
    PopupType TopType() const;

    // The placeholder popup of a type: a panel with the member's name.
    static GameObject& BuildPlaceholderPopup(Scene& scene, GameObject* parent, PopupType type);
};

// Builds the popup layer (root and dimmer) on the canvas with its manager.
PopupManager& BuildPopupManager(Scene& scene, GameObject& canvas);

inline const ProcessState::Registrar kPopupManagerReset("PopupManager",
                                                        [] { PopupManager::ResetForTests(); });

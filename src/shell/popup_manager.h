#pragma once
// The popup stack: the newest popup above a dimmer, the ones below still
// visible beneath it; closing the newest destroys it and brings the one below
// back above the dimmer.

#include <vector>

#include "model/enums_popup.h"
#include "platform/core/handle.h"
#include "platform/core/process_state.h"
#include "platform/core/singleton.h"
#include "shell/popup.h"

class GameObject;
class PopupList;
class Scene;

class PopupManager : public MonoSingleton<PopupManager> {
  public:
    Handle<PopupList> popupList;
    Handle<GameObject> popupRoot;
    Handle<GameObject> background;  // the dimmer
    Handle<Popup> currentPopup;
    std::vector<Handle<Popup>> reservedPopups;  // oldest first

    // None (with a log line) for a type outside the table or without a template.
    Popup* ShowPopup(PopupType type);
    void HideCurrentPopup();
    void TurnOffCurrentPopup();
    void ShowLastReservedPopup();
    // Closes every open popup, newest first.
    void HideAllPopups();

    // The rank-unlock notice after a drag: the highest rank, once, from 3.
    void CheckAndShowRankUnlockPopup();
    // The rating request after that notice: rank 8 or more, its timer over.
    void CheckAndShowRatingPopup();

    bool HasPopup() const;
    // The type of the top popup; FailedPopup when the stack is empty.
    PopupType TopType() const;
};

// Builds Canvas/PopupRoot (under the given canvas) with its dimmer
// "Background", the template table with every built slot, and the stack.
PopupManager& BuildPopupManager(Scene& scene, GameObject& canvas);

inline const ProcessState::Registrar kPopupManagerReset("PopupManager",
                                                        [] { PopupManager::ResetForTests(); });

#pragma once
// The popup stack: the newest popup above a dimmer, the ones below still
// visible beneath it; closing the newest destroys it and brings the one below
// back above the dimmer.

#include <array>
#include <vector>

#include "model/enums_popup.h"
#include "platform/core/handle.h"
#include "platform/core/process_state.h"
#include "platform/core/singleton.h"
#include "shell/popup.h"
#include "shell/popup_list.h"

class GameObject;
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

    // Builds one popup of the type ahead of need, awake but asleep out of
    // view, so that the next ShowPopup of that type allocates nothing (the
    // battle's loss opens its result popup inside a fixed step). The spare
    // is a new popup: it is used once, and closing it destroys it as usual.
    // False (logged) for a type without a template.
    bool KeepSpare(PopupType type);
    bool HasSpare(PopupType type) const;

    bool HasPopup() const;
    // The type of the top popup; FailedPopup when the stack is empty.
    PopupType TopType() const;

  private:
    // The inactive holder of the spares, made on first need.
    GameObject* SpareHolder();
    Handle<GameObject> spareHolder_;
    std::array<Handle<GameObject>, PopupList::kSlots> spares_{};
};

// Builds Canvas/PopupRoot (under the given canvas) with its dimmer
// "Background", the template table with every built slot, and the stack.
PopupManager& BuildPopupManager(Scene& scene, GameObject& canvas);

inline const ProcessState::Registrar kPopupManagerReset("PopupManager",
                                                        [] { PopupManager::ResetForTests(); });

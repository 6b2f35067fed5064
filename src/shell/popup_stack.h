#pragma once
// The popup stack: the newest popup above a dimmer, the ones below still
// visible beneath it. NewPopupManager becomes PopupManager once the stack's
// stand-in is retired.

#include <vector>

#include "model/enums_popup.h"
#include "platform/core/handle.h"
#include "platform/core/singleton.h"
#include "shell/popup.h"

class GameObject;
class PopupList;

class NewPopupManager : public MonoSingleton<NewPopupManager> {
  public:
    Handle<PopupList> popupList;
    Handle<GameObject> popupRoot;
    Handle<GameObject> background;  // the dimmer
    Handle<NewPopup> currentPopup;
    std::vector<Handle<NewPopup>> reservedPopups;  // oldest first

    // None (with a log line) for a type outside the table or without a template.
    NewPopup* ShowPopup(PopupType type);
    void HideCurrentPopup();
    void TurnOffCurrentPopup();
    void ShowLastReservedPopup();
    // Closes every open popup, newest first.
    void HideAllPopups();

    bool HasPopup() const;
    // The type of the top popup; FailedPopup when the stack is empty.
    PopupType TopType() const;
};

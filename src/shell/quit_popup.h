#pragma once
// The question before leaving the game from the lobby.

#include "shell/popup.h"

class QuitPopup : public Popup {
  public:
    void OnClickQuit();
};

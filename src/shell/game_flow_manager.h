#pragma once
// The app's flow: from the title into the lobby, and from a battle back to it.

#include "platform/core/process_state.h"
#include "platform/core/singleton.h"

class GameFlowManager : public MonoSingleton<GameFlowManager> {
  public:
    // Title to lobby: the lobby music, the lobby HUD, the title leave behind
    // the opening shutter, the board and game panels.
    void InitGame();
    // Battle to lobby: time scale 1, the local save, the change to the lobby,
    // the score report.
    void StartGamePanel();
};

inline const ProcessState::Registrar kGameFlowManagerReset("GameFlowManager", [] {
    GameFlowManager::ResetForTests();
});

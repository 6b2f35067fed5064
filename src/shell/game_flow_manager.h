#pragma once
// The app's flow between lobby and battle. Until start-up is built it only
// knows the way back to the lobby.

#include "platform/core/process_state.h"
#include "platform/core/singleton.h"

class GameFlowManager : public MonoSingleton<GameFlowManager> {
  public:
    // Back to the lobby: time scale 1, then the GAME panel.
    void StartGamePanel();
};

inline const ProcessState::Registrar kGameFlowManagerReset("GameFlowManager", [] {
    GameFlowManager::ResetForTests();
});

/*
 * Passes both lobby changes on to the functions of lobby_flow.
 */
#include "shell/game_flow_manager.h"

#include "shell/lobby_flow.h"

void GameFlowManager::InitGame() {
    EnterLobbyFromTitle();
}

void GameFlowManager::StartGamePanel() {
    ReturnToLobbyFromBattle();
}

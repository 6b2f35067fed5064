#pragma once
// The two ways into the lobby: from the title and back from a battle.

// Title to lobby: the lobby music, the lobby HUD, the title leave, the board
// and game panels.
void EnterLobbyFromTitle();
// Battle to lobby: time scale 1, the local save, the change to the lobby,
// the score report.
void ReturnToLobbyFromBattle();

#include "lobby/game_board_panel.h"

void GameBoardPanel::Awake() {}
void GameBoardPanel::OnEnable() {}

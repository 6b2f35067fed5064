#pragma once
// The lobby's scene: the board panel (built inactive; it wakes after the
// load) with its sheet of 49 cells, the cell and piece templates, and the
// board's script commands and dump.

#include <nlohmann/json.hpp>

class GameBoardPanel;
class GameObject;
class MapManager;
class Scene;
class ScriptCommands;

// Builds Canvas/GameBoardPanel (inactive) under the canvas, with its sheet
// Sheet/Cell<i>, and the MapManager on an object that stays active.
GameBoardPanel& BuildLobbyBoard(Scene& scene, GameObject& canvas);
// The templates of one cell and one piece.
GameObject& BuildBoardCell(Scene& scene, GameObject* parent);
GameObject& BuildBoardItem(Scene& scene, GameObject* parent);
// dump board, and `set itemLevels...` rebuilding a built board (wraps the
// table's `set`, so it is registered after the player-state commands).
void RegisterLobbyCommands(ScriptCommands& commands);
nlohmann::json DumpBoard();
// Rebuilds a built board from itemLevels (after a set of itemLevels).
void RebuildBoardIfBuilt();

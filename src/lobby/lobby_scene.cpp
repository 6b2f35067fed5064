#include "lobby/lobby_scene.h"

#include "lobby/game_board_panel.h"
#include "platform/automation/script_commands.h"
#include "platform/core/scene.h"

GameBoardPanel& BuildLobbyBoard(Scene& scene, GameObject& canvas) {
    GameObject& panel = scene.CreateGameObject("GameBoardPanel", &canvas);
    return panel.AddComponent<GameBoardPanel>();
}
GameObject& BuildBoardCell(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("Cell", parent);
}
GameObject& BuildBoardItem(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("Item", parent);
}
void RegisterLobbyCommands(ScriptCommands& commands) {
    commands.AddDump("board", [] { return DumpBoard(); });
}
nlohmann::json DumpBoard() {
    return nlohmann::json::object();
}
void RebuildBoardIfBuilt() {}

#include "lobby/lists_scene.h"

#include "lobby/game_board_panel.h"
#include "platform/automation/script_commands.h"
#include "platform/core/scene.h"

void BuildLobbyLists(Scene&, GameBoardPanel&) {}
void BuildLobbyTabs(Scene&, UIControlManager&, GameBoardPanel&) {}
GameObject& BuildScrollItemSetter(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("ScrollItemSetter", parent);
}
GameObject& BuildListItem(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("Item", parent);
}
void RegisterListCommands(ScriptCommands&) {}
nlohmann::json DumpList() {
    return {{"list", nullptr}};
}

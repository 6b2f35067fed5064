#pragma once
// The lobby lists' scene: the list root and pool on the lobby panel, the
// seven list templates, the "ScrollItemSetter" and row ("Item", pool
// "GamePlay") templates, the tab buttons on the lobby's HUD and the lists'
// script commands.

#include <nlohmann/json.hpp>

class GameBoardPanel;
class GameObject;
class Scene;
class ScriptCommands;
class UIControlManager;

// Under the lobby panel: scrollPanelRoot and the pool of list panels; the
// templates; the pool "GamePlay" when missing.
void BuildLobbyLists(Scene& scene, GameBoardPanel& panel);
// The list tabs and the list-close button on the HUD that BuildScreens made
// (after it), placed for a 9:16 screen, wired to the panel.
void BuildLobbyTabs(Scene& scene, UIControlManager& ui, GameBoardPanel& panel);

// Templates.
GameObject& BuildScrollItemSetter(Scene& scene, GameObject* parent);
GameObject& BuildListItem(Scene& scene, GameObject* parent);

// `dump list`, `scroll PATH POSITION`.
void RegisterListCommands(ScriptCommands& commands);
nlohmann::json DumpList();

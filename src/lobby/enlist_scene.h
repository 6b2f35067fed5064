#pragma once
// The enlist and removal buttons in the lobby's HUD, and their script
// dumps: `dump enlist` and `dump timers`.

#include <nlohmann/json.hpp>

class GameObject;
class Scene;
class ScriptCommands;

// Builds EnlistButton and RemoveInsigniaButton under the lobby group (the
// screen controller's BottomRightUI when none is given) and hands the enlist
// button to the screen controller.
void BuildEnlistControls(Scene& scene, GameObject* group = nullptr);

nlohmann::json DumpEnlist();
nlohmann::json DumpTimers();
void RegisterEnlistCommands(ScriptCommands& commands);

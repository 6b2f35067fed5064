#pragma once
// The enlist and removal buttons on the lobby's board panel, and their
// script dumps: `dump enlist` and `dump timers`.

#include <nlohmann/json.hpp>

class GameObject;
class Scene;
class ScriptCommands;

// Builds EnlistButton and RemoveInsigniaButton under the board panel, below
// the sheet, and hands the enlist button to the screen controller.
void BuildEnlistControls(Scene& scene, GameObject& boardPanel);

// count, max, label, fill, look (null without the button).
nlohmann::json DumpEnlist();
// Every TimeType by name: stamp, gap, remain, remainFloat.
nlohmann::json DumpTimers();
void RegisterEnlistCommands(ScriptCommands& commands);

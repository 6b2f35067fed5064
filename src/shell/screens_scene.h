#pragma once
// The shell's canvas, bottom to top: the lobby board panel, the battle board
// panel, the HUD, the shutter (its pieces carry the title art, so the closed
// shutter is the title), the title panel, the popup root and the effect
// layer; the lobby's drag icon goes last.
//
// Assembly, in this order: BuildShellCanvas; the lobby board on its canvas;
// BuildScreens; the popup root on the canvas; the effect layer; the battle,
// then AttachBattleToShell; ArrangeShellCanvas; RegisterScreensCommands.
// The title's start button runs MainPanel::onStartGame (the title-to-lobby
// step); the start-up shows the title with TurnOnMainPanelImmediately.

#include <nlohmann/json.hpp>

class Canvas;
class GameObject;
class Scene;
class ScriptCommands;
class UIControlManager;

// The "Canvas" root and, on its own object that is never deactivated, the
// "UIControlManager".
struct ShellCanvas {
    Canvas* canvas = nullptr;
    UIControlManager* ui = nullptr;
};
ShellCanvas BuildShellCanvas(Scene& scene);

// Builds under the canvas the battle board panel, the HUD (GameUIPanel), the
// shutter and the title panel (MainPanel), and wires the manager to them.
// The lobby board panel, when built already, is wired too.
void BuildScreens(Scene& scene, const ShellCanvas& shell);

// Moves a root canvas (the battle's, the effect layer's) under the shell's
// canvas as an ordinary element spanning it.
void AdoptCanvas(GameObject& canvasRoot, GameObject& under);

// The battle's interface canvas goes under the battle board panel, and its
// world root ("BattleField") shows with it.
void AttachBattleToShell(Scene& scene, const ShellCanvas& shell);

// Puts the canvas's children in the drawing order above; anything else (the
// drag icon) keeps its order after them.
void ArrangeShellCanvas(GameObject& canvas);

// `dump shell`: the panels, the shutter, the HUD groups, the popup stack,
// the counters and marks, the lobby's buttons, the title's start and the
// music.
nlohmann::json DumpShell();
void RegisterScreensCommands(ScriptCommands& commands);

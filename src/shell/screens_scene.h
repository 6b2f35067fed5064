#pragma once
// The shell's canvas, bottom to top: the lobby board panel, the battle board
// panel, the HUD, the shutter (the closed shutter is the title art), the
// title panel, then the popup root and the effect layer that their builders
// add; the lobby's drag icon goes last.

class GameObject;
class Scene;
class ScriptCommands;
namespace shellnext {
class UIControlManager;
}

struct ScreensScene {
    GameObject* canvas = nullptr;
    GameObject* gameBoardPanel = nullptr;  // the lobby builder fills it
    GameObject* battleBoardPanel = nullptr;
    GameObject* gameUIPanel = nullptr;
    GameObject* shutter = nullptr;
    GameObject* mainPanel = nullptr;
    shellnext::UIControlManager* ui = nullptr;
};

// Builds "Canvas" with the panels, the HUD, the shutter and the title panel,
// and the "UIControlManager" object. Panels start inactive (Init).
ScreensScene BuildScreensScene(Scene& scene);

// `dump shell`.
void RegisterScreensCommands(ScriptCommands& commands);

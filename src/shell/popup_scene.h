#pragma once
// The popup layer: root, dimmer, the stack and the template table, and the
// `popup` script command.

class GameObject;
class NewPopupManager;
class PopupList;
class Scene;
class ScriptCommands;

// Builds Canvas/PopupRoot with its dimmer and fills the shell's own slots.
NewPopupManager& BuildPopupRoot(Scene& scene, GameObject& canvas);
// The shell's templates: common popups, QuitPopup.
void FillShellPopupSlots(PopupList& list);
void RegisterPopupCommands(ScriptCommands& commands);

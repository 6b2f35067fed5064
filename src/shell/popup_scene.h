#pragma once
// The shell's popup templates and the `popup` script command (the layer
// itself is built by BuildPopupManager, shell/popup_manager.h).

class PopupList;
class ScriptCommands;

// The shell's templates: common popups, QuitPopup.
void FillShellPopupSlots(PopupList& list);
void RegisterPopupCommands(ScriptCommands& commands);

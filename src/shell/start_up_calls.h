#pragma once
// The start-up's and the flow's calls into the screens, the board and the
// analytics, gathered in one place.

#include <string>
#include <vector>

#include "platform/core/process_state.h"

namespace StartUpCalls {
// The launch events sent, in order (the analytics manager is not built yet).
inline std::vector<std::string> launchEvents;
inline const ProcessState::Registrar kLaunchEventsReset("StartUpCalls launch events",
                                                        [] { launchEvents.clear(); });

// The title panel with the capacity recomputed and the HUD refreshed.
void TurnOnMainPanelImmediately();
// The lobby's texts and the title's pictures in the current tables.
void RefreshScreensLocalizing();
// The board's pieces rebuilt from itemLevels.
void RefreshItemSet();
// "APP_LAUNCH_v3" and the user-info event.
void SendAppLaunchEvents();
// The title leave and the lobby panels: the lobby HUD, the shutter opening,
// the board and game panels.
void EnterLobbyPanels();
// The title shows and has not begun to leave.
bool OnTitle();
// A title leave or a change of panel is running.
bool ChangeRunning();
// The battle panel shows.
bool InBattle();
// The title leave at once, without the start button's 0.1 s wait.
void LeaveTitleNow();

// The HUD after a change of the player state.
void RefreshHud();
}  // namespace StartUpCalls

/*
 * Holds the title's start button back for a moment: Awake starts a timer, DelayInit opens the
 * gate, and a click then runs onStartGame if set, otherwise EnterLobbyFromTitle.
 */
#include "shell/main_panel.h"

#include "platform/core/debug.h"
#include "shell/lobby_flow.h"

void MainPanel::Awake() {
    Handle<MainPanel> self(this);
    Invoke(
        [self] {
            if (MainPanel* p = self.Live()) p->DelayInit();
        },
        kInitDelay);
}

void MainPanel::OnClickMenu1() {
    if (!initComplete) {
        Debug::Log("MainPanel: start ignored, the title has just shown");
        return;
    }
    if (onStartGame) {
        onStartGame();
    } else {
        EnterLobbyFromTitle();
    }
}

void MainPanel::ResetStatics() {
    onStartGame = nullptr;
}

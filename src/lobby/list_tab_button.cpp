/*
 * Connects a tab's tap to OnClick, which by default passes the tab's ListType to the board panel's
 * SpawnScrollPanel. Taps are dropped while the shutter moves, and nothing opens when no panel is
 * found.
 */
#include "lobby/list_tab_button.h"

#include "lobby/game_board_panel.h"
#include "platform/ui/button.h"
#include "shell/ui_control_manager.h"

void ListTabButton::Start() {
    ButtonBase::Start();
    if (Button* button = gameObject().GetComponent<Button>())
        button->onClick.Connect(gameObject(), [this] {
            // The lobby's controls take no taps while the shutter moves.
            if (UIControlManager::HasInstance() && UIControlManager::Instance()->IsChanging())
                return;
            OnClick();
        });
}

void ListTabButton::OnClick() {
    OpenList();
}

void ListTabButton::OpenList() {
    if (GameBoardPanel* panel = GameBoardPanel::Find()) panel->SpawnScrollPanel(ListType());
}

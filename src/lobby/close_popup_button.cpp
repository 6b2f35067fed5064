/*
 * Answers a tap on the lobby's close button by having the board panel despawn the open list, then
 * switching the battle button on; a step whose panel or manager is absent is skipped.
 */
#include "lobby/close_popup_button.h"

#include "lobby/game_board_panel.h"
#include "platform/core/debug.h"
#include "platform/ui/button.h"
#include "shell/ui_control_manager.h"

void ClosePopupButton::Start() {
    ButtonBase::Start();
    if (Button* button = gameObject().GetComponent<Button>())
        button->onClick.Connect(gameObject(), [this] { OnClick(); });
}

void ClosePopupButton::OnClick() {
    Debug::Log("ClosePopupButton / OnClick");
    if (GameBoardPanel* panel = GameBoardPanel::Find()) panel->DespawnCurrentScrollPanel();
    if (UIControlManager* ui = UIControlManager::Instance()) ui->ToggleBattleButtonOn();
}

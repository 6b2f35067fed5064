/*
 * Switches panels within a single call and writes the coin and jewel counters. A change stores the
 * new type first, because the switch reads it to choose the board to turn on. For a battle it then
 * clears the combat power and runs the set-up hook before the start hook, skipping a hook that is
 * not set.
 */
#include "shell/ui_control_manager.h"

#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

void UIControlManager::ChangePanel(PanelType panelType) {
    currentPanelType = panelType;
    TurnOnCurrentAndTurnOffOtherPanels();
    if (panelType == PanelType::BATTLE) {
        // The battle board's set-up: the battle's combat power starts anew.
        GameDataManager::currentCombatPower = 0;
        InitForBattle();
        if (onFirstStartGame) onFirstStartGame();
    }
}

void UIControlManager::TurnOnCurrentAndTurnOffOtherPanels() {
    GameObject* game = gameBoardPanel.Live();
    GameObject* battle = battleBoardPanel.Live();
    // Both boards go off before the current one comes on, so a type other than GAME or BATTLE
    // leaves neither showing.
    if (game) game->SetActive(false);
    if (battle) battle->SetActive(false);
    if (currentPanelType == PanelType::GAME && game) game->SetActive(true);
    if (currentPanelType == PanelType::BATTLE && battle) battle->SetActive(true);
    if (GameObject* top = topUI.Live()) top->SetActive(true);
}

void UIControlManager::InitForBattle() {
    if (onInitForBattle) onInitForBattle();
}

void UIControlManager::RefreshCoinText() {
    RefreshCoinTextAs(GameDataManager::coin);
}

void UIControlManager::RefreshJewelText() {
    RefreshJewelTextAs(GameDataManager::jewel);
}

void UIControlManager::RefreshCoinTextAs(int64_t value) {
    if (Text* label = coinText.Live()) label->text = GameUtils::FormatComma(value);
}

void UIControlManager::RefreshJewelTextAs(int value) {
    if (Text* label = jewelText.Live()) label->text = GameUtils::FormatComma(value);
}

/*
 * Holds the decisions behind the back key, the busy battle, the lobby's marks and the counter
 * texts. The screen controller gathers the inputs and carries out the answers; the shop mark's
 * memory belongs to the caller and is updated in place.
 */
#include "shell/ui_control_rules.h"

#include "model/game_utils.h"

BackKeyAction DecideBackKey(const BackKeyState& s) {
    if (!s.pressed || ToInt(s.panel) > ToInt(PanelType::BATTLE) || s.mainPanelEffecting)
        return BackKeyAction::Nothing;
    // A change of panel runs behind the closed shutter: nothing may open over
    // it or freeze it with time scale 0.
    if (s.changeRunning) return BackKeyAction::Nothing;
    if (s.effectWithBlocker) return BackKeyAction::Nothing;
    if (s.panel == PanelType::BATTLE && s.battleBusy) return BackKeyAction::Nothing;
    // A popup takes the key before the panel does, so back closes it first and a later press
    // reaches the quit question. UpdatePopup swallows the key and stays.
    if (s.popupOpen) {
        return s.popupType == PopupType::UpdatePopup ? BackKeyAction::Nothing
                                                     : BackKeyAction::HideCurrentPopup;
    }
    if (s.panel == PanelType::BATTLE) return BackKeyAction::OpenQuitBattlePopup;
    if (s.lobbyListOpen) return BackKeyAction::CloseLobbyList;
    return BackKeyAction::OpenQuitPopup;
}

std::string BattleBusyReason(const BattleBusyFlags& f) {
    if (f.isDuringGameOver) return "isDuringGameOver";
    if (f.isDuringFirstCreating) return "isDuringFirstCreating";
    if (f.isDuringCreateBossUndering) return "isDuringCreateBossUndering";
    if (f.isDuringAirStrike) return "isDuringCreateBossUndering";
    if (f.effectCount > 0) return "effects";
    return {};
}

bool TrainingMarkShows(int highestRankOnBoard, const int* trainingLevels, int rankCount) {
    // An empty board still checks rank 1. With highest rank 3 and levels 5, 1, 4, rank 2 stands at
    // 1 and the mark shows.
    const int top = highestRankOnBoard < 1 ? 1 : highestRankOnBoard;
    for (int r = 1; r <= top && r <= rankCount; ++r) {
        if (trainingLevels[r - 1] <= 1) return true;
    }
    return false;
}

int ShopPackageCount(const ShopPacks& p) {
    const bool allGone = p.starterBought && p.bronzeDisabled && p.specialDisabled &&
                         p.premiumDisabled && p.platinumDisabled;
    // The five regular packs count as one together. The seasonal pack adds one only after the
    // starter is bought, so the result runs from 0 to 2.
    int count = allGone ? 0 : 1;
    if (!p.seasonalDisabled && p.starterBought) ++count;
    return count;
}

bool DecideShopMark(int count, ShopMarkMemory& memory) {
    bool shows;
    // Growth from 1 to 2 clears the flag and shows the mark; an equal or smaller count shows it
    // only while the flag is unset.
    if (count > memory.prevEnablePackageCount) {
        memory.markPackageExclamation = false;
        shows = true;
    } else {
        shows = !memory.markPackageExclamation;
    }
    memory.prevEnablePackageCount = count;
    return shows;
}

std::string CounterText(int64_t value) {
    return GameUtils::FormatComma(value);
}

std::string SupplyCounterText(int capacity, int maxCapacity) {
    return std::to_string(capacity) + " / " + std::to_string(maxCapacity);
}

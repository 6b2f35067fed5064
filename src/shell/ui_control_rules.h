#pragma once
// The screen controller's rules, free of scene objects so tables of cases
// can call them: the back key's decision, the lobby's attention marks, the
// shop's pack count and the counter texts.

#include <cstdint>
#include <string>

#include "model/enums_popup.h"
#include "model/enums_shell.h"

// What the back key does this frame.
enum class BackKeyAction {
    Nothing,
    HideCurrentPopup,
    OpenQuitBattlePopup,  // after clearing the tutorial
    CloseLobbyList,       // and the battle and boss buttons show again
    OpenQuitPopup,
};

// Everything the back key's decision reads.
struct BackKeyState {
    bool pressed = false;
    PanelType panel = PanelType::GAME;
    bool mainPanelEffecting = false;  // the title leaves
    bool changeRunning = false;       // a change of panel has not reached its last step
    bool effectWithBlocker = false;   // a banner with an input blocker shows
    bool battleBusy = false;          // CheckBattleQuitCondition
    bool popupOpen = false;
    PopupType popupType = PopupType::FailedPopup;  // the current popup, when one is open
    bool lobbyListOpen = false;
};

BackKeyAction DecideBackKey(const BackKeyState& s);

// Busy battle: the first set flag's name in the order tested (the boss
// undering and air-strike flags both report "isDuringCreateBossUndering"),
// "effects" while effects still show, empty when the battle is idle.
struct BattleBusyFlags {
    bool isDuringGameOver = false;
    bool isDuringFirstCreating = false;
    bool isDuringCreateBossUndering = false;
    bool isDuringAirStrike = false;
    int effectCount = 0;
};
std::string BattleBusyReason(const BattleBusyFlags& f);

// The training mark: a rank from 1 to the highest on the board (at least 1)
// whose training level is 1 or less. trainingLevels[r - 1] is rank r's.
bool TrainingMarkShows(int highestRankOnBoard, const int* trainingLevels, int rankCount);

// The shop's offerable pack groups.
struct ShopPacks {
    bool starterBought = false;
    bool bronzeDisabled = false;
    bool specialDisabled = false;
    bool premiumDisabled = false;
    bool platinumDisabled = false;
    bool seasonalDisabled = false;
};
int ShopPackageCount(const ShopPacks& p);

// The shop mark's decision; updates the remembered count and flag.
struct ShopMarkMemory {
    int prevEnablePackageCount = 0;
    bool markPackageExclamation = false;
};
bool DecideShopMark(int count, ShopMarkMemory& memory);

// "{0:#,##0}" and the capacity counter ("12 / 20").
std::string CounterText(int64_t value);
std::string SupplyCounterText(int capacity, int maxCapacity);

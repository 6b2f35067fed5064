#pragma once
// The list purchases' calls into the managers of the shell and the
// services, gathered in one place; each does nothing when its manager is
// not in the scene, so the purchase rules also run without one.

#include <string_view>

#include "model/enums.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class AdmobManager;
class EffectManager;
class Item;
class Popup;

namespace PurchaseCalls {
AdmobManager* Admob();
EffectManager* Effects();

// A banner for 0.7 s.
void ShowBanner(std::string_view text, Color color);
void ShowNotEnoughMoney(BuyType buyType);
void PulseSupplyCounter();
void PlayForUpgrade();
void PlaySoundWin();

void RefreshCurrency(BuyType buyType);
void RefreshSupplyText();
void RefreshAcademyAndBuffs();
void RefreshLobbyMarks();
bool IsPanelChanging();

// The row when it is in view and still bound to that list and index.
Item* BoundRow(const Handle<Item>& row, ScrollPanelType list, int index);
// Where the row's buy button is, for a reward flight (the origin without one).
Vector3 ButtonPosition(const Handle<Item>& row);

void CloseListAndShowBattleButton();
// Closes that popup when it is still open.
void ClosePopup(const Handle<Popup>& popup);
// Starts a reward timer (its reward applies, its stamp is saved).
void StartTimer(TimeType timer);
// The local save of the player state, at once.
void SavePlayer();
}  // namespace PurchaseCalls

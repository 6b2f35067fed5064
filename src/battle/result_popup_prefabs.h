#pragma once
// The battle's popup templates: failed, boss clear, quit confirmation.

class PopupList;

void FillBattlePopupSlots(PopupList& list);

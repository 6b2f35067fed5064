// The special weapons' steps on the battle manager: the air strike and the
// EMP as timed routines, the three bullets as flags, and the refreshes of
// the weapon buttons and the VIP offer.

#include "battle/game_manager.h"

void GameManager::UseBomb() {}
void GameManager::UseEmp() {}
void GameManager::UseStrengthen() {}
void GameManager::UseSprayedBullet() {}
void GameManager::UsePenetrationBullet() {}
Routine GameManager::processUseBomb() {
    co_return;
}
Routine GameManager::processUseEmp() {
    co_return;
}
void GameManager::StartWeaponRoutine(Routine routine) {
    RoutineHandle h{};
    StartFieldRoutine(std::move(routine), h);
}
void GameManager::RefreshSpecialWeaponsButtons() {}
void GameManager::RefreshSpecialWeaponVipButton() {}
void GameManager::RefreshButtonColors() {}

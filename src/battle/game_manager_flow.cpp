#include "battle/game_manager.h"

void GameManager::ResetStatics() {
#define TREVANTA_BATTLE_FLAG_RESET_(type, name, init) name = init;
    TREVANTA_BATTLE_FLAGS(TREVANTA_BATTLE_FLAG_RESET_)
#undef TREVANTA_BATTLE_FLAG_RESET_
    penetraitWidth = 0.0f;
}

void GameManager::Init() {}
void GameManager::Start() {}
void GameManager::Update() {}

void GameManager::FirstStartGame() {}
Routine GameManager::processStartGame() {
    co_return;
}
void GameManager::Retry() {}
Routine GameManager::processFirstCreate() {
    co_return;
}
Routine GameManager::processCheckSuccess() {
    co_return;
}
void GameManager::StartPlayer() {}
void GameManager::OnTurnEnded() {}
void GameManager::NextTurnWithDontCreateLine() {}
void GameManager::SetNextBalls() {}
bool GameManager::EnableGameOver() const {
    return false;
}
void GameManager::CheckGameOver() {}
bool GameManager::CheckSuccess() const {
    return false;
}
bool GameManager::CheckSuccessForBoss() const {
    return false;
}
void GameManager::SuccessGame() {}
void GameManager::SuccessBossGame() {}
void GameManager::GameOver([[maybe_unused]] bool isForce) {}
bool GameManager::CheckAndShowRetryPopup() {
    return false;
}
void GameManager::PassTurn() {}
void GameManager::InitTimer() {}
void GameManager::EndTimer() {}
void GameManager::DisplayPlayer([[maybe_unused]] bool isShown) {}
bool GameManager::IsScbscribed() const {
    return false;
}
void GameManager::RemoveAllBallsByForce() {}
void GameManager::RefreshSpecialWeaponsButtons() {}
void GameManager::RefreshSpecialWeaponVipButton() {}
void GameManager::RefreshButtonColors() {}

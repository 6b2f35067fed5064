#include "battle/game_manager.h"

bool GameManager::CheckCreateNewLineCondition() const {
    return false;
}
float GameManager::FindLowestGridX() const {
    return 0.0f;
}
void GameManager::CheckAndCreateNewLine([[maybe_unused]] bool isAfterTurnEnd) {}
void GameManager::CreateLine() {}
void GameManager::CreateBrick([[maybe_unused]] int x, [[maybe_unused]] int y) {}
void GameManager::CreateManualBrick([[maybe_unused]] int x, [[maybe_unused]] int y,
                                    [[maybe_unused]] int type) {}
void GameManager::MoveGrid([[maybe_unused]] bool isAfterTurnEnd) {}
Routine GameManager::processMoveGrid([[maybe_unused]] bool isAfterTurnEnd) {
    co_return;
}
void GameManager::UpgradeCellCount() {}
Routine GameManager::NextTurnCoroutine() {
    co_return;
}
Routine GameManager::BossCreateCoroutine() {
    co_return;
}
Routine GameManager::BossUnderingCreateCoroutine() {
    co_return;
}
void GameManager::CreateLineForBoss() {}
void GameManager::MoveBoss() {}
void GameManager::CreateLineForBossUndering() {}
void GameManager::ShowBossUnderingCreateEffect() {}
void GameManager::HideBossUnderingCreateEffect() {}
void GameManager::RemoveBossUndering() {}
void GameManager::CreateNewBossUnderings() {}
Routine GameManager::processCreateNewBossUnderings() {
    co_return;
}
void GameManager::PerformEnemyTrait() {}
void GameManager::DamageByExplosion([[maybe_unused]] int gridX, [[maybe_unused]] int gridY,
                                    [[maybe_unused]] int damage) {}
void GameManager::DamageByExplosionHorizontal([[maybe_unused]] int gridX,
                                              [[maybe_unused]] int gridY,
                                              [[maybe_unused]] int damage) {}
void GameManager::DamageByExplosionVertical([[maybe_unused]] int gridX, [[maybe_unused]] int gridY,
                                            [[maybe_unused]] int damage) {}
void GameManager::DamageByExplosionCross([[maybe_unused]] int gridX, [[maybe_unused]] int gridY,
                                         [[maybe_unused]] int damage) {}
void GameManager::HealMultiple([[maybe_unused]] int gridX, [[maybe_unused]] int gridY) {}
void GameManager::DamageByPenetration([[maybe_unused]] float posX, [[maybe_unused]] float posY,
                                      [[maybe_unused]] int gridX, [[maybe_unused]] int gridY,
                                      [[maybe_unused]] int damage) {}
float GameManager::GetRightEndPosX() const {
    return 0.0f;
}
float GameManager::GetLeftEndPosX() const {
    return 0.0f;
}
float GameManager::GetTopEndPosY() const {
    return 0.0f;
}
float GameManager::GetBottomEndPosY() const {
    return 0.0f;
}
void GameManager::RefreshCells() {}
void GameManager::Cell_OnDestroyedByBall([[maybe_unused]] Cell* sender) {}
std::vector<Cell*> GameManager::LiveCells() const {
    return {};
}

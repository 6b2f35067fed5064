#include "battle/game_manager.h"

void GameManager::InitBattleGround() {}
void GameManager::SetUpGrid() {}
void GameManager::SetUpLevelBounds() {}
void GameManager::SetUpPlayer() {}
void GameManager::RefreshStageText() {}
void GameManager::RefreshExtraLineText() {}
void GameManager::InitExtraLineText() {}
void GameManager::InitBackgroundColor() {}
void GameManager::CreateDecoSet() {}
void GameManager::DestroyDecoSet() {}
Vector3 GameManager::GetPositionForStandbyRanks([[maybe_unused]] int index) const {
    return {};
}
void GameManager::CreateStandbyRanks() {}
void GameManager::MoveRankToStandbyPos() {}
void GameManager::MoveAllStandbyRanks() {}
void GameManager::DewpawnCurrentStandbyRank() {}
void GameManager::DespawnAllStandbyRank() {}
void GameManager::DespawnAllStandbyCell() {}
void GameManager::DespawnInsigniaCount() {}
void GameManager::CreateInsigniaCount() {}
void GameManager::InitInsigniaCount() {}
void GameManager::RefreshInsigniaCount() {}
std::string GameManager::StageLabelText() {
    return {};
}
void GameManager::ExtraLineTexts([[maybe_unused]] int currentLine, [[maybe_unused]] int extraLines,
                                 [[maybe_unused]] std::string& label,
                                 [[maybe_unused]] std::string& value) {}

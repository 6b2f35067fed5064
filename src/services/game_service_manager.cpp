/*
 * Logs a reported rank, then appends it, duplicates included, to the list.
 */
#include "services/game_service_manager.h"

#include <string>

#include "platform/core/debug.h"

void GameServiceManager::ReportAchievement(int rank) {
    Debug::Log("GameServiceManager / ReportAchievement " + std::to_string(rank));
    reported.push_back(rank);
}

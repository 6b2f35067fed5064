#include "shell/app_event_manager.h"

#include "model/game_data_manager.h"

void AppEventManager::SendAppEventStageStart() {
    AnalyticsRecord::events.push_back({"STAGE_START", GameDataManager::currentStage, {}});
}

void AppEventManager::SendAppEventStageEnd(const std::string& result) {
    AnalyticsRecord::events.push_back({"STAGE_END", GameDataManager::currentStage, result});
}

void EventAnalyticsManager::SendGameStartEvent() {
    AnalyticsRecord::events.push_back({"GAME_START", GameDataManager::currentStage, {}});
}

/*
 * Appends battle events to two in-memory lists: game and stage events go to AnalyticsRecord, jewel
 * and part-stage events to CurrencyEventRecord. The stage number is read from GameDataManager at
 * the moment of the call, so an event has to be sent before the current stage changes.
 */
#include "shell/app_event_manager.h"

#include "model/game_data_manager.h"
#include "model/game_math.h"

void AppEventManager::SendAppEventStageStart() {
    AnalyticsRecord::events.push_back({"STAGE_START", GameDataManager::currentStage, {}});
}

void AppEventManager::SendAppEventStageEnd(const std::string& result) {
    AnalyticsRecord::events.push_back({"STAGE_END", GameDataManager::currentStage, result});
}

void EventAnalyticsManager::SendGameStartEvent() {
    AnalyticsRecord::events.push_back({"GAME_START", GameDataManager::currentStage, {}});
}

void AppEventManager::SendAppEventJewelConsumedByPartStage(int stageNumber, int jewels) {
    // Only the last digit is kept: stages 4 and 14 both give "PART_STAGE_4", and stage 10 gives
    // "PART_STAGE_0".
    CurrencyEventRecord::events.push_back(
        {"JEWEL_CONSUMED", "PART_STAGE_" + GameMath::IntText(stageNumber % 10), jewels});
}

void EventAnalyticsManager::SendPartStageFreeEvent(const std::string& stageInEpisode) {
    CurrencyEventRecord::events.push_back({"PART_STAGE_FREE_v3", stageInEpisode, 0});
}

void EventAnalyticsManager::SendPartStageJewelEvent(const std::string& stageInEpisode, int price) {
    CurrencyEventRecord::events.push_back({"PART_STAGE_JEWEL_v3", stageInEpisode, price});
}

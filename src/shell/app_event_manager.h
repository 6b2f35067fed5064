#pragma once
// The analytics events the battle sends. Until the analytics services are
// wired, every event is recorded here in order, for tests and dumps.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/process_state.h"

struct RecordedAnalyticsEvent {
    std::string name;    // "GAME_START", "STAGE_START", "STAGE_END"
    int stage = 0;       // the stage played
    std::string result;  // "clear" / "failed" for a stage end
};

class AnalyticsRecord {
  public:
    static inline std::vector<RecordedAnalyticsEvent> events;
    static void ResetStatics() { events.clear(); }
    // Room for `more` events, made at a stage's start: its end is sent from
    // inside a fixed step, which must not allocate.
    static void Reserve(size_t more) {
        if (events.capacity() - events.size() < more)
            events.reserve(std::max(events.size() + more, events.capacity() * 2));
    }
};

// Currency events and the engine events that carry a place or a position,
// recorded apart so the stage events keep their shape.
struct RecordedCurrencyEvent {
    std::string name;    // "JEWEL_CONSUMED", "PART_STAGE_FREE_v3", ...
    std::string place;   // "PART_STAGE_4"; an engine event's text parameter
    int64_t amount = 0;  // jewels
};

class CurrencyEventRecord {
  public:
    static inline std::vector<RecordedCurrencyEvent> events;
    static void ResetStatics() { events.clear(); }
};

class AppEventManager {
  public:
    static void SendAppEventStageStart();
    static void SendAppEventStageEnd(const std::string& result);
    // "JEWEL_CONSUMED" at "PART_STAGE_" + the stage number modulo 10, also for 0 jewels.
    static void SendAppEventJewelConsumedByPartStage(int stageNumber, int jewels);
    // "JEWEL_CONSUMED" at "SPECIAL_WEAPON_" + the weapon's place, also for 0 jewels.
    static void SendAppEventJewelConsumedBySpecialWeapon(const std::string& place, int jewels);
};

class EventAnalyticsManager {
  public:
    static void SendGameStartEvent();
    // "PART_STAGE_FREE_v3" / "PART_STAGE_JEWEL_v3" with the position in the episode.
    static void SendPartStageFreeEvent(const std::string& stageInEpisode);
    static void SendPartStageJewelEvent(const std::string& stageInEpisode, int price);
    // The weapons' use events with the use counter after this use.
    static void SendUseBomb(int useCount);
    static void SendUseEmp(int useCount);
    static void SendUseStrengthen(int useCount);
    static void SendUseSprayedBullet(int useCount);
    static void SendUsePenetrationBullet(int useCount);
};

inline const ProcessState::Registrar kAnalyticsRecordReset("AnalyticsRecord",
                                                           [] { AnalyticsRecord::ResetStatics(); });
inline const ProcessState::Registrar kCurrencyEventRecordReset("CurrencyEventRecord", [] {
    CurrencyEventRecord::ResetStatics();
});

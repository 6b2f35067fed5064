#pragma once
// The analytics events the battle sends. Until the analytics services are
// wired, every event is recorded here in order, for tests and dumps.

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
};

class AppEventManager {
  public:
    static void SendAppEventStageStart();
    static void SendAppEventStageEnd(const std::string& result);
};

class EventAnalyticsManager {
  public:
    static void SendGameStartEvent();
};

inline const ProcessState::Registrar kAnalyticsRecordReset("AnalyticsRecord",
                                                           [] { AnalyticsRecord::ResetStatics(); });

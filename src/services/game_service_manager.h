#pragma once
// The game services (sign-in, scores, achievements) are not built yet: the
// start-up's and the battle return's calls are only recorded.

#include <string>
#include <vector>

#include "platform/core/process_state.h"

class GameServiceManager {
  public:
    static inline std::vector<std::string> calls;  // "Init", "ReportScoreOnly"
    static void Init() { calls.emplace_back("Init"); }
    static void ReportScoreOnly() { calls.emplace_back("ReportScoreOnly"); }
};

inline const ProcessState::Registrar kGameServiceManagerReset("GameServiceManager", [] {
    GameServiceManager::calls.clear();
});

#pragma once
// The game services' side of the game (sign-in, scores, achievements). Until
// it is built, its calls are only recorded: nothing is sent, so no report
// succeeds and no achievement flag is set.

#include <string>
#include <vector>

#include "platform/core/process_state.h"

class GameServiceManager {
  public:
    // The achievement of reaching an insignia rank.
    static void ReportAchievement(int rank);
    // The ranks asked for so far, oldest first.
    static const std::vector<int>& reportedAchievements() { return reported; }

    // The start-up's set-up and sign-in, and the battle return's score report.
    static void Init() { calls.emplace_back("Init"); }
    static void ReportScoreOnly() { calls.emplace_back("ReportScoreOnly"); }
    static inline std::vector<std::string> calls;  // "Init", "ReportScoreOnly"

  private:
    static inline std::vector<int> reported;
    friend struct GameServiceManagerReset;
};

struct GameServiceManagerReset {
    static void Reset() {
        GameServiceManager::reported.clear();
        GameServiceManager::calls.clear();
    }
};

inline const ProcessState::Registrar kGameServiceManagerReset("GameServiceManager", [] {
    GameServiceManagerReset::Reset();
});

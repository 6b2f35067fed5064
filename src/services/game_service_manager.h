#pragma once
// The game services' side of the game (sign-in, scores, achievements). Until
// it is built, an achievement report is only recorded: nothing is sent, so
// no report succeeds and no achievement flag is set.

#include <vector>

#include "platform/core/process_state.h"

class GameServiceManager {
  public:
    // The achievement of reaching an insignia rank.
    static void ReportAchievement(int rank);
    // The ranks asked for so far, oldest first.
    static const std::vector<int>& reportedAchievements() { return reported; }

  private:
    static inline std::vector<int> reported;
    friend struct GameServiceManagerReset;
};

struct GameServiceManagerReset {
    static void Reset() { GameServiceManager::reported.clear(); }
};

inline const ProcessState::Registrar kGameServiceManagerReset("GameServiceManager", [] {
    GameServiceManagerReset::Reset();
});

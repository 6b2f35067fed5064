#include "lobby/board_calls.h"

#include "platform/core/debug.h"
#include "platform/sdk/platform.h"
#include "services/game_service_manager.h"

namespace BoardCalls {

void PlayForMerge() {}

void PlaySoundWin() {}

void ShowSpecialPromotionText(Vector3) {}

int ReachabilityStatus() {
    if (!Platform::HasCurrent()) return 0;
    return static_cast<int>(Platform::Current().reachability().status());
}

void ReportRankAchievement(int rank) {
    GameServiceManager::ReportAchievement(rank);
}

void CheckAndShowRankUnlockPopup() {}

void CompleteMergeTutorialIfShowing() {}

void RefreshLobbyMarks() {}

void SendGameStart(int totalPlayCount, int playCountAfterPurchase) {
    if (!Platform::HasCurrent()) return;
    Platform::Current().engineAnalytics().CustomEvent(
        "GAME_START", AnalyticsParams{{"total_play_count", totalPlayCount},
                                      {"play_count_after_purchase", playCountAfterPurchase}});
}

}  // namespace BoardCalls

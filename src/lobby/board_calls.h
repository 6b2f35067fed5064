#pragma once
// The board's calls into the managers of other subsystems, gathered in one
// place: sounds, effects, the rank-unlock notice, the tutorial, the game
// services, reachability, the lobby marks and the lobby-entry event.

#include "platform/core/math.h"

namespace BoardCalls {
void PlayForMerge();
void PlaySoundWin();
// The red "SPECIAL_PROMOTION" text floating at a world point.
void ShowSpecialPromotionText(Vector3 worldPosition);
// The reachability status as a number (4 = verified).
int ReachabilityStatus();
void ReportRankAchievement(int rank);
void CheckAndShowRankUnlockPopup();
// Marks the merge step of the tutorial done when it is the current step.
void CompleteMergeTutorialIfShowing();
void RefreshLobbyMarks();
void SendGameStart(int totalPlayCount, int playCountAfterPurchase);
}  // namespace BoardCalls

/*
 * Decides what a drop on the merge board does and what a merge yields, from plain numbers. Only
 * DrawMergeStep is not a pure function: it may take a number from Random.
 */
#include "lobby/board_rules.h"

#include <algorithm>
#include <cmath>

#include "model/game_define.h"
#include "platform/core/random.h"

BoardDropAction DecideSwapOrUnite(int firstRank, int secondRank) {
    // Tested first, so an empty cell is a move whatever the dragged rank is.
    if (secondRank <= 0) return BoardDropAction::Move;
    if (firstRank > 0 && firstRank == secondRank && firstRank <= GameDefine::maxRankStep - 1)
        return BoardDropAction::Merge;
    return BoardDropAction::Swap;
}

int MergedRank(int secondRank, int step) {
    return std::min(GameDefine::maxRankStep, secondRank + step);
}

int SpecialPromotionDrawRange() {
    // A probability of 2 gives a range of 50, and 3 gives 33 (33.33 rounded).
    return static_cast<int>(
        std::nearbyint(100.0f / static_cast<float>(GameDefine::probabilitySpecialPromotion)));
}

int DrawMergeStep(bool specialPromotionPurchased, bool specialPromotionOn) {
    // Returns before Random is touched, so players without the promotion do not advance its
    // sequence.
    if (!specialPromotionPurchased || !specialPromotionOn) return 1;
    return Random::Range(0, SpecialPromotionDrawRange()) == 0 ? 2 : 1;
}

bool CountsForMergeQuest(bool isMobilizationOrder, bool generalMobilizationOn) {
    return !(isMobilizationOrder && generalMobilizationOn);
}

bool ShouldReportRankAchievement(int reachabilityStatus, int newRank, bool destinationHadPiece,
                                 int achievementFlag) {
    constexpr int kNetVerified = 4;
    return reachabilityStatus == kNetVerified && newRank >= 3 && newRank <= 20 &&
           destinationHadPiece && achievementFlag == 0;
}

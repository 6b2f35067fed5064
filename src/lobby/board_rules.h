#pragma once
// The merge board's rules, free of scene objects so tables of cases can call
// them. The components gather the ranks and flags and apply the result.

#include <cstdint>

// What a drop of one piece onto another cell does.
enum class BoardDropAction { Merge, Swap, Move };

// `firstRank` is the dragged piece's rank, `secondRank` the destination's
// (0 for an empty cell). Equal ranks up to 39 merge; two rank-40 pieces swap.
BoardDropAction DecideSwapOrUnite(int firstRank, int secondRank);

// The rank a merge gives: min(40, rank of the destination piece + step).
int MergedRank(int secondRank, int step);

// One merge's rank step: 1, or 2 when the special promotion is owned and on
// and the gameplay stream's draw from 0 to 49 is 0. No draw otherwise.
int DrawMergeStep(bool specialPromotionPurchased, bool specialPromotionOn);

// The draw's range: 100 / probabilitySpecialPromotion, rounded.
int SpecialPromotionDrawRange();

// Merges made while a general mobilization order runs do not count.
bool CountsForMergeQuest(bool isMobilizationOrder, bool generalMobilizationOn);

// Whether a merge asks the game services for the rank's achievement: online
// (status 4), a new rank of 3 to 20, a destination piece, flag still 0.
bool ShouldReportRankAchievement(int reachabilityStatus, int newRank, bool destinationHadPiece,
                                 int achievementFlag);

#pragma once
// The rules of the enlist button, the removal popup and the rank-unlock
// notice, free of scene objects so tables of cases can call them. The
// components read the timers and the player state, call these and apply
// the result.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/enums.h"

// ---- Refill of the enlist charges

// The gap of one charge in force: 0.2 s during a mobilization order, else
// enlistTickGap.
float EnlistGap(bool isMobilizationOrder, float enlistTickGap);

// What one frame of the refill does, from the timer's time left `remain`.
struct EnlistRefillStep {
    bool addCharge = false;  // one charge more and the stamp one gap further
    bool restamp = false;    // full: the timer starts anew (stamp = now)
    float fill = 1.0f;       // the refill ring's fill
};
EnlistRefillStep StepEnlistRefill(int enlistCount, int maxEnlistCount, float remain,
                                  bool isMobilizationOrder, float enlistTickGap);

// ---- Label and look

// "MERGE" during a general mobilization order on a full board with a pair
// to merge; "ENLIST" otherwise.
std::string_view EnlistLabelKey(bool isMobilizationOrder, bool generalMobilizationOn, int capacity,
                                int boardCapacity, bool uniteCondition);
// The key's text, then "\n(", the charges, " / ", the maximum, ")",
// appended to `out` (a kept buffer, so a steady frame allocates nothing).
void AppendEnlistLabel(std::string& out, std::string_view localizedKeyText, int enlistCount,
                       int maxEnlistCount);

enum class EnlistLook { Normal, MobilizationOrder, GeneralMobilization };
EnlistLook EnlistLookFor(bool isMobilizationOrder, bool generalMobilizationOn);

// ---- Tap

enum class EnlistTapAction {
    NoCharge,      // red "ENLIST_EMPTY", label pulse
    Enlist,        // a new piece
    GeneralMerge,  // full board, general mobilization: merge the lowest pair
    CapacityFull,  // red "CAPACITY_FULL", supply counter pulse
};
EnlistTapAction DecideEnlistTap(int enlistCount, int capacity, int boardCapacity,
                                bool isMobilizationOrder, bool generalMobilizationOn);

// The rank of an enlisted piece: NCO 5; Military by the academy step (14 at
// 6, 13 at 5, 12 at 4, 11 at 3, 10 below); otherwise 1.
int EnlistRank(AcademyToggleStateType academyToggleState, int academyStep);

// ---- Layout on narrow screens

struct EnlistProgressLayout {
    float progressX = 0.0f;  // refill ring and shadow, local x
    float labelX = 0.0f;     // label, local x
    std::optional<float> labelWidth;
};
// None for a ratio of 1 or more (the template stays as it is).
std::optional<EnlistProgressLayout> EnlistProgressLayoutFor(float screenRatio);

// ---- Removal

// A rank the removal popup can name (1 to 40).
bool IsRemovableRank(int lowestRank);
// The last piece is never removed.
bool CanRemoveInsignia(int capacity);

// ---- Rank unlock

// Whether the highest rank `highest` is announced now: 3 or more and its
// flag still 0.
bool ShouldAnnounceRank(int highest, const std::array<int, 40>& rankUnlockFlag);

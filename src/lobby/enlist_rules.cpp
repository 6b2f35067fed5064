/*
 * Pure decisions behind the enlist button, the removal popup and the rank notice: each function
 * works from its arguments and GameDefine constants alone and keeps no state between calls. A
 * refill step tells the caller whether to add a charge or restamp the timer, and the caller must
 * carry that out. The label, look and tap rules take the same mobilization flags, so a change to
 * one usually concerns the others.
 */
#include "lobby/enlist_rules.h"

#include <algorithm>

#include "model/game_define.h"
#include "model/item_display_text.h"

// A mobilization order replaces the passed gap altogether, so enlistTickGap is ignored while one
// runs.
float EnlistGap(bool isMobilizationOrder, float enlistTickGap) {
    return isMobilizationOrder ? GameDefine::enlistTickGapForMobilizationOrder : enlistTickGap;
}

EnlistRefillStep StepEnlistRefill(int enlistCount, int maxEnlistCount, float remain,
                                  bool isMobilizationOrder, float enlistTickGap) {
    EnlistRefillStep step;
    // Tested before the timer, so a full stock never gains a charge however overdue `remain` is.
    if (enlistCount >= maxEnlistCount) {
        // Full: the next interval begins when a charge is spent.
        step.restamp = true;
        step.fill = 1.0f;
        return step;
    }
    // One charge a frame at most: after an absence they come back one by one.
    step.addCharge = remain <= 0.0f;
    const float gap = EnlistGap(isMobilizationOrder, enlistTickGap);
    // The elapsed share of the gap: a gap of 10 with 4 left gives (10 - 4) / 10 = 0.6. A gap of
    // zero or less shows a full ring instead of dividing by it.
    step.fill = gap > 0.0f ? (gap - remain) / gap : 1.0f;
    return step;
}

std::string_view EnlistLabelKey(bool isMobilizationOrder, bool generalMobilizationOn, int capacity,
                                int boardCapacity, bool uniteCondition) {
    // All four conditions must hold; the number of charges plays no part in the label.
    if (isMobilizationOrder && generalMobilizationOn && capacity >= boardCapacity && uniteCondition)
        return "MERGE";
    return "ENLIST";
}

void AppendEnlistLabel(std::string& out, std::string_view localizedKeyText, int enlistCount,
                       int maxEnlistCount) {
    out += localizedKeyText;
    out += "\n(";
    ItemDisplayText::AppendInt(out, enlistCount);
    out += " / ";
    ItemDisplayText::AppendInt(out, maxEnlistCount);
    out += ")";
}

EnlistLook EnlistLookFor(bool isMobilizationOrder, bool generalMobilizationOn) {
    // The general case must come first, since the plain order test below would also match it.
    if (isMobilizationOrder && generalMobilizationOn) return EnlistLook::GeneralMobilization;
    if (isMobilizationOrder) return EnlistLook::MobilizationOrder;
    return EnlistLook::Normal;
}

EnlistTapAction DecideEnlistTap(int enlistCount, int capacity, int boardCapacity,
                                bool isMobilizationOrder, bool generalMobilizationOn) {
    // Charges are checked before room, so an empty stock gives NoCharge even on a full board, and
    // a merge needs a charge too.
    if (enlistCount <= 0) return EnlistTapAction::NoCharge;
    if (capacity < boardCapacity) return EnlistTapAction::Enlist;
    // Whether a pair exists is not known here, so GeneralMerge does not promise that one can be
    // merged.
    if (isMobilizationOrder && generalMobilizationOn) return EnlistTapAction::GeneralMerge;
    return EnlistTapAction::CapacityFull;
}

int EnlistRank(AcademyToggleStateType academyToggleState, int academyStep) {
    switch (academyToggleState) {
        case AcademyToggleStateType::NCO:
            return 5;
        case AcademyToggleStateType::Military:
            // Only this state reads academyStep; a step outside 3 to 6 falls to the default of 10.
            switch (academyStep) {
                case 6:
                    return 14;
                case 5:
                    return 13;
                case 4:
                    return 12;
                case 3:
                    return 11;
                default:
                    return 10;
            }
        default:
            return 1;
    }
}

std::optional<EnlistProgressLayout> EnlistProgressLayoutFor(float screenRatio) {
    if (screenRatio >= 1.0f) return std::nullopt;
    // Grows from 0 at ratio 1 to 1 at ratio 0.82, where both shifts below reach their cap. Ratio
    // 0.91 gives c = 0.5, so progressX = 26.5 - 125 = -98.5 and labelX = 47 - 4 = 43.
    const float c = (1.0f - screenRatio) / 0.18f;
    EnlistProgressLayout layout;
    layout.progressX = std::min(53.0f, 53.0f * c) - 125.0f;
    layout.labelX = 47.0f - std::min(8.0f, 8.0f * c);
    // From 0.9 up the width stays unset, which leaves the label's own width alone; ratio 0.8 gives
    // 144.
    if (screenRatio < 0.9f) layout.labelWidth = std::min(300.0f, screenRatio * 300.0f * 0.6f);
    return layout;
}

bool IsRemovableRank(int lowestRank) {
    return lowestRank >= 1 && lowestRank <= GameDefine::maxRankStep;
}

bool CanRemoveInsignia(int capacity) {
    return capacity > 1;
}

bool ShouldAnnounceRank(int highest, const std::array<int, 40>& rankUnlockFlag) {
    // The range test guards the index below: rank r has its flag at r - 1, so 3 reads element 2
    // and 40 reads element 39.
    if (highest < 3 || highest > static_cast<int>(rankUnlockFlag.size())) return false;
    return rankUnlockFlag[static_cast<size_t>(highest - 1)] == 0;
}

/*
 * Answers questions about timers and builds banner texts from the arguments and the localised
 * strings, keeping no state of its own. AdmobManager::StartTimeData relies on HasGrant to decide
 * whether a started timer is recorded and the user info saved, and on SendsRewardAdEvent for
 * analytics.
 */
#include "services/ad_rules.h"

#include <algorithm>
#include <cmath>

#include "model/game_utils.h"
#include "model/item_display_text.h"
#include "model/localization_text.h"

namespace ad_rules {

double RetryDelaySeconds(int attempt) {
    // Clamped before the power is taken: attempt 3 waits 8 seconds, 9 waits 64, and 0 or a
    // negative count waits 1.
    return std::ldexp(1.0, std::clamp(attempt, 0, 6));
}

std::vector<QuestType> RewardedAdQuests(TimeType timer) {
    std::vector<QuestType> quests;
    if (timer == TimeType::Ftx) {
        quests.push_back(QuestType::Ftx);
    } else if (timer == TimeType::JewelDungeon) {
        quests.push_back(QuestType::DiamondSupplyOperation);
    }
    // Added for every timer, so the list is never empty and the operation's quest, if there is
    // one, comes first.
    quests.push_back(QuestType::ShowRewardAd);
    return quests;
}

SpecialOperationType OperationOfTimer(TimeType timer) {
    switch (timer) {
        case TimeType::JewelDungeon:
            return SpecialOperationType::DiamondSupply;
        case TimeType::Ftx:
            return SpecialOperationType::Ftx;
        default:
            return SpecialOperationType::None;
    }
}

// A timer not listed here counts as stamp-only: StartTimeData still stamps and saves it, but skips
// the grant record and the user info save. A new granting timer must therefore be added.
bool HasGrant(TimeType timer) {
    switch (timer) {
        case TimeType::DoubleGoldReward:
        case TimeType::RemoveAdsReward:
        case TimeType::JewelReward:
        case TimeType::Retry:
        case TimeType::MobilizationOrderActive:
        case TimeType::MobilizationReward:
        case TimeType::JewelDungeon:
        case TimeType::Ftx:
        case TimeType::GoldLuckyBoxClaim:
            return true;
        default:
            return false;
    }
}

// AdButton's free path starts MobilizationReward and then MobilizationOrderActive; leaving the
// second out keeps one press from sending two events.
bool SendsRewardAdEvent(TimeType timer) {
    // Every granting timer but the running mobilization order's.
    return HasGrant(timer) && timer != TimeType::MobilizationOrderActive;
}

std::string WithFreePrefix(std::string_view text, bool free) {
    if (!free) return std::string(text);
    std::string out = LocalizationText::GetText("REWARD_ADS_FREE");
    out += '\n';
    out += text;
    return out;
}

std::string MobilizationOrderBannerText(bool general, int seconds) {
    std::string out = LocalizationText::GetText(general ? "TEXT_EFFECT_GENERAL_MOBILIZATION_ORDER"
                                                        : "TEXT_EFFECT_MOBILIZATION_ORDER");
    out += " (";
    out += LocalizationText::GetText("LIMIT_TIME");
    out += " : ";
    // The number and the seconds word are joined without a space, so 30 reads as "30" directly
    // followed by the localised word.
    ItemDisplayText::AppendInt(out, seconds);
    out += LocalizationText::GetText("SECONDS");
    out += ')';
    return out;
}

std::string GoldLuckyBoxClaimBannerText(int64_t amount, bool removeAdsOwned) {
    std::string out;
    ItemDisplayText::AppendFormatted(out,
                                     LocalizationText::GetText("TEXT_EFFECT_GOLD_LUCKY_BOX_REWARD"),
                                     GameUtils::FormatComma(amount));
    // The prefix goes on after the amount is filled in, so its text is never treated as part of
    // the format.
    return WithFreePrefix(out, removeAdsOwned);
}

}  // namespace ad_rules

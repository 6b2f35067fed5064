#pragma once
// The ad service's rules, free of scene objects: the load back-off, the
// quest counts of a watched ad, and the grant banners' texts.

#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"

namespace ad_rules {

// Seconds before the next load after `attempt` failed loads in a row:
// 2^min(6, attempt) (2, 4, 8, 16, 32, 64, then 64).
double RetryDelaySeconds(int attempt);

// The quests a rewarded ad watched to its reward advances, one each: the
// operation's own quest for the jewel dungeon and field training, then the
// ad quest.
std::vector<QuestType> RewardedAdQuests(TimeType timer);

// The operation an operation timer's grant starts (DiamondSupply for
// JewelDungeon, Ftx for Ftx); None for every other timer.
SpecialOperationType OperationOfTimer(TimeType timer);

// Whether starting the timer grants more than its stamp (a banner, a
// payment, a flag); the stamp-only timers (cool-downs, boss timers, the
// enlist and airdrop clocks) do not.
bool HasGrant(TimeType timer);

// The timers whose start sends the reward-ad analytics event.
bool SendsRewardAdEvent(TimeType timer);

// "REWARD_ADS_FREE" and a line break before the text when `free`.
std::string WithFreePrefix(std::string_view text, bool free);

// The banner of a mobilization order: the (general) order's text, then
// " (", "LIMIT_TIME", " : ", the seconds, "SECONDS" and ")".
std::string MobilizationOrderBannerText(bool general, int seconds);

// "TEXT_EFFECT_GOLD_LUCKY_BOX_REWARD" with the amount grouped, prefixed as
// WithFreePrefix when `removeAdsOwned`.
std::string GoldLuckyBoxClaimBannerText(int64_t amount, bool removeAdsOwned);

}  // namespace ad_rules

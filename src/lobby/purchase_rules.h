#pragma once
// The rules of a list purchase that need no scene: each row's precondition,
// which rows ask for a confirmation, the lucky boxes' rank bands, the medals
// a purchase may raise, the academy rows' animated confirmation, the ad rows'
// timers, the payment and a quest's claim.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/enums_gif.h"

struct ItemDisplayData;

// Why a tap buys nothing before any payment.
enum class TapRefusal {
    None,
    MaxTraining,                      // debug log only
    CapacityFull,                     // the supply counter pulses, red "CAPACITY_FULL"
    MaxUpgrade,                       // debug log only
    AlreadyReceived,                  // debug log only
    QuestNotDone,                     // debug log only
    AllMedalsCollected,               // green "ALL_MEDALS_COLLECTED"
    AllMedalsCollectedForReputation,  // green "ALL_MEDALS_COLLECTED_FOR_CURRENT_REPUTATION"
};

namespace PurchaseRules {

// The refusal of a row of that list in the current player state.
TapRefusal CheckPrecondition(ScrollPanelType list, int index);
// The text key of a refusal the player sees, empty for the silent ones.
std::string_view RefusalTextKey(TapRefusal refusal);

// Whether the board has room for another insignia (the board capacity from the
// capacity upgrade, and a free cell).
bool HasBoardRoom();

bool IsLuckyBoxRow(int index);
// The inclusive rank band of a lucky-box row; none for other rows.
struct RankBand {
    int lo = 0, hi = 0;
};
std::optional<RankBand> LuckyBoxBand(int index);
// A rank drawn uniformly from the row's band on the gameplay stream.
int DrawLuckyBoxRank(int index);

// Whether the row's purchase goes through a confirmation popup.
bool UsesConfirmPopup(ScrollPanelType list, int index);
// The animated confirmation's rank for the academy and general-mobilization
// rows in the styles that have the animation; None otherwise.
GifType AcademyGifType(int index, std::string_view insigniaStyle);

// The medals (1 to 9) open for the reputation and below level 20.
std::vector<int> EligibleMedals();
// Whether all nine medals are open for the current reputation.
bool AllMedalsOpen();
// The medal the draw picks among the eligible ones (a draw from 0 to count - 1).
int DrawMedal(const std::vector<int>& eligible);

// The ad rows (0, 1, 18) and their reward timers.
bool IsAdRow(int index);
std::optional<TimeType> AdRowTimer(int index);
// The free grant of an ad row: remove-ads owned and switched on.
bool GrantsAdRowWithoutAd();

// Whether the balance of that currency covers the price (Coin, Jewel; the
// others pay nothing here).
bool CanPay(BuyType buyType, int64_t price);
// Takes the price from that balance; false (and nothing taken) when short.
bool Pay(BuyType buyType, int64_t price);

// A quest's progress after its claim: the surplus carries over.
float QuestProgressAfterClaim(float progress, int target);

// The description of a jewel pack's confirmation.
std::string ShopConfirmDescription(const ItemDisplayData& record);

}  // namespace PurchaseRules

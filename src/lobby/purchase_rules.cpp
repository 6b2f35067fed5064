/*
 * Holds the rules behind a tap on a lobby list row: whether it is allowed, what it costs, and what
 * a random row yields. CheckPrecondition answers first with a refusal, which RefusalTextKey can
 * turn into a message; CanPay and Pay then deal with the price. The functions read player state
 * straight from GameDataManager's statics, and among them only Pay changes it. Granting the bought
 * item is left to the caller.
 */
#include "lobby/purchase_rules.h"

#include <algorithm>

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/item_display_data.h"
#include "platform/core/random.h"

using GDM = GameDataManager;

namespace PurchaseRules {

namespace {
// The level at which training stops: 98 can still be raised, 99 is refused.
constexpr int kMaxTraining = 99;
constexpr int kFirstMedal = 1, kLastMedal = 9;

bool InRange(int index, int count) {
    return index >= 0 && index < count;
}
}  // namespace

bool HasBoardRoom() {
    // Two separate limits apply: the piece count must be below the maximum capacity, and at least
    // one slot must hold no piece.
    if (GDM::capacity >= SpecDataManager::GetMaxCapacityCount()) return false;
    return std::any_of(GDM::itemLevels.begin(), GDM::itemLevels.end(),
                       [](int rank) { return rank < 1; });
}

// Row indexes are range-checked before they reach an array, and one out of range gets the list's
// ordinary refusal. Nothing is paid or changed here.
TapRefusal CheckPrecondition(ScrollPanelType list, int index) {
    switch (list) {
        case ScrollPanelType::TrainingScrollPanel:
            if (!InRange(index, GDM::kRanks)) return TapRefusal::MaxTraining;
            return GDM::trainingLevels[static_cast<size_t>(index)] < kMaxTraining
                       ? TapRefusal::None
                       : TapRefusal::MaxTraining;
        case ScrollPanelType::UpgradeScrollPanel:
            // Lucky boxes come first because they put a piece on the board: they need room and
            // have no upgrade level to compare.
            if (IsLuckyBoxRow(index))
                return HasBoardRoom() ? TapRefusal::None : TapRefusal::CapacityFull;
            if (!InRange(index, SpecDataManager::kUpgrades)) return TapRefusal::MaxUpgrade;
            return GDM::upgradeLevels[static_cast<size_t>(index)] <
                           SpecDataManager::GetUpgradeMax(index)
                       ? TapRefusal::None
                       : TapRefusal::MaxUpgrade;
        case ScrollPanelType::PresentScrollPanel:
            if (!InRange(index, SpecDataManager::kPresents)) return TapRefusal::AlreadyReceived;
            return GDM::presentFlags[static_cast<size_t>(index)] ? TapRefusal::AlreadyReceived
                                                                 : TapRefusal::None;
        case ScrollPanelType::QuestScrollPanel:
            if (!InRange(index, SpecDataManager::kQuests)) return TapRefusal::QuestNotDone;
            return GDM::questCompletion[static_cast<size_t>(index)] >=
                           static_cast<float>(SpecDataManager::GetQuestMaxCompletion(index))
                       ? TapRefusal::None
                       : TapRefusal::QuestNotDone;
        case ScrollPanelType::MedalScrollPanel:
            if (!EligibleMedals().empty()) return TapRefusal::None;
            // With nothing eligible, this tells apart a player who has opened every medal from one
            // who needs more reputation to open the rest.
            return AllMedalsOpen() ? TapRefusal::AllMedalsCollected
                                   : TapRefusal::AllMedalsCollectedForReputation;
        case ScrollPanelType::ShopScrollPanel:
        case ScrollPanelType::InfoScrollPanel:
            return TapRefusal::None;
    }
    return TapRefusal::None;
}

std::string_view RefusalTextKey(TapRefusal refusal) {
    switch (refusal) {
        case TapRefusal::CapacityFull:
            return "CAPACITY_FULL";
        case TapRefusal::AllMedalsCollected:
            return "ALL_MEDALS_COLLECTED";
        case TapRefusal::AllMedalsCollectedForReputation:
            return "ALL_MEDALS_COLLECTED_FOR_CURRENT_REPUTATION";
        // Other refusals, such as MaxTraining or QuestNotDone, have no message and give an empty
        // key.
        default:
            return {};
    }
}

bool IsLuckyBoxRow(int index) {
    return LuckyBoxBand(index).has_value();
}

// The bands follow on from each other without overlap, from 13 up to 30. IsLuckyBoxRow relies on
// the empty result to recognise other rows, so a new box needs only its case here.
std::optional<RankBand> LuckyBoxBand(int index) {
    switch (static_cast<UpgradeLevelType>(index)) {
        case UpgradeLevelType::LuckyBoxStep1:
            return RankBand{13, 15};
        case UpgradeLevelType::LuckyBoxStep2:
            return RankBand{16, 20};
        case UpgradeLevelType::LuckyBoxStep3:
            return RankBand{21, 25};
        case UpgradeLevelType::LuckyBoxStep4:
            return RankBand{26, 30};
        default:
            return std::nullopt;
    }
}

int DrawLuckyBoxRank(int index) {
    const std::optional<RankBand> band = LuckyBoxBand(index);
    if (!band) return 0;
    // The band is inclusive; the integer draw excludes its upper bound.
    return Random::Range(band->lo, band->hi + 1);
}

bool UsesConfirmPopup(ScrollPanelType list, int index) {
    switch (list) {
        case ScrollPanelType::ShopScrollPanel:
        case ScrollPanelType::MedalScrollPanel:
            return true;
        case ScrollPanelType::UpgradeScrollPanel:
            // Of the upgrade rows only those listed ask for confirmation; a row added later skips
            // the popup until it is listed.
            switch (static_cast<UpgradeLevelType>(index)) {
                case UpgradeLevelType::NCOAcademyLevel:
                case UpgradeLevelType::OfficerAcademyLevel:
                case UpgradeLevelType::OBCLevel:
                case UpgradeLevelType::OACLevel:
                case UpgradeLevelType::CSCLevel:
                case UpgradeLevelType::LuckyBoxStep1:
                case UpgradeLevelType::LuckyBoxStep2:
                case UpgradeLevelType::LuckyBoxStep3:
                case UpgradeLevelType::GeneralMobilization:
                case UpgradeLevelType::LuckyBoxStep4:
                case UpgradeLevelType::BattalionCommander:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

GifType AcademyGifType(int index, std::string_view insigniaStyle) {
    static constexpr std::string_view kAnimatedStyles[] = {"KR",  "KRN",  "US",
                                                           "USN", "USMC", "USAF"};
    // The style must match exactly, including case. Any other style gets no animation, whatever
    // the row.
    if (std::find(std::begin(kAnimatedStyles), std::end(kAnimatedStyles), insigniaStyle) ==
        std::end(kAnimatedStyles))
        return GifType::None;
    switch (static_cast<UpgradeLevelType>(index)) {
        case UpgradeLevelType::NCOAcademyLevel:
            return GifType::NCO;
        case UpgradeLevelType::OfficerAcademyLevel:
            return GifType::Officer;
        case UpgradeLevelType::GeneralMobilization:
            return GifType::General;
        default:
            return GifType::None;
    }
}

std::vector<int> EligibleMedals() {
    std::vector<int> eligible;
    for (int m = kFirstMedal; m <= kLastMedal; ++m) {
        // Reputation equal to the condition already opens the medal.
        if (GDM::reputation < GameUtils::GetMedalOpenCondition(m)) continue;
        // Medal numbers start at 1 and index the array directly, so slot 0 is not read here.
        if (GDM::medalLevels[static_cast<size_t>(m)] >= SpecDataManager::kMedalLevelCap) continue;
        eligible.push_back(m);
    }
    return eligible;
}

bool AllMedalsOpen() {
    for (int m = kFirstMedal; m <= kLastMedal; ++m)
        if (GDM::reputation < GameUtils::GetMedalOpenCondition(m)) return false;
    return true;
}

int DrawMedal(const std::vector<int>& eligible) {
    // 0 can stand for no medal because real numbers start at 1.
    if (eligible.empty()) return 0;
    return eligible[static_cast<size_t>(Random::Range(0, static_cast<int>(eligible.size())))];
}

bool IsAdRow(int index) {
    // The timer lookup doubles as the list of ad rows, so the two cannot disagree.
    return AdRowTimer(index).has_value();
}

std::optional<TimeType> AdRowTimer(int index) {
    switch (static_cast<UpgradeLevelType>(index)) {
        case UpgradeLevelType::TwiceGoldTempLevel:
            return TimeType::DoubleGoldReward;
        case UpgradeLevelType::RemoveAdsTempLevel:
            return TimeType::RemoveAdsReward;
        case UpgradeLevelType::MobilizationAds:
            return TimeType::MobilizationReward;
        default:
            return std::nullopt;
    }
}

bool GrantsAdRowWithoutAd() {
    // Both are needed: owning the permanent ad removal is not enough while removeAdOn is off.
    return GDM::isRemoveAdsForeverPurchased && GDM::removeAdOn;
}

bool CanPay(BuyType buyType, int64_t price) {
    switch (buyType) {
        case BuyType::Coin:
            return GDM::coin >= price;
        case BuyType::Jewel:
            // The jewel count is widened to 64 bits; narrowing the price instead could cut a large
            // one down to an affordable value.
            return static_cast<int64_t>(GDM::jewel) >= price;
        // Buy types other than coins and jewels have no balance to check, so Pay succeeds for them
        // without taking anything.
        default:
            return true;
    }
}

bool Pay(BuyType buyType, int64_t price) {
    if (!CanPay(buyType, price)) return false;
    // A damaged negative price would pay the player.
    price = std::max<int64_t>(price, 0);
    if (buyType == BuyType::Coin) GDM::coin -= price;
    // The narrowing loses nothing, because CanPay has already shown that the price is no larger
    // than the int jewel count.
    if (buyType == BuyType::Jewel) GDM::jewel -= static_cast<int>(price);
    return true;
}

float QuestProgressAfterClaim(float progress, int target) {
    // Progress beyond the target carries over to the next round: 12 against a target of 10 leaves
    // 2. The caller must have checked that the quest is done, or the result is negative.
    return progress - static_cast<float>(target);
}

std::string ShopConfirmDescription(const ItemDisplayData& record) {
    // Without a second text the first is returned plain, with no colour tags. With both, the first
    // is black on its own line and the second blue below it.
    if (!record.desc_2.IsSet() || record.desc_2.Text().empty()) return record.desc_1.Text();
    std::string desc;
    if (!record.desc_1.Text().empty()) {
        desc += "<color=black>";
        desc += record.desc_1.Text();
        desc += "</color>\n";
    }
    desc += "<color=blue>";
    desc += record.desc_2.Text();
    desc += "</color>";
    return desc;
}

}  // namespace PurchaseRules

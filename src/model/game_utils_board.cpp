// Questions about the stored board, the fire power, the price series, the
// academy step, the gold lucky box and the shop and package-offer rules.

#include <algorithm>

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "model/model_hooks.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"

// ---- Board

int GameUtils::GetHighestRank() {
    // Starting at 1 makes an empty board answer 1, so GetHighestTrainingPrice has at least one
    // rank to price. The cap also keeps a stored rank above maxRankStep from extending that walk.
    int highest = 1;
    for (int rank : GameDataManager::itemLevels) highest = std::max(highest, rank);
    return std::min(highest, GameDefine::maxRankStep);
}

int GameUtils::GetLowestRank() {
    // Zero stands both for "nothing found yet" and for the answer when no cell holds a positive
    // rank. With stored ranks 0, 7, 3 the value goes 0, 7, 3, because the empty cell is skipped.
    int lowest = 0;
    for (int rank : GameDataManager::itemLevels) {
        if (rank > 0 && (lowest == 0 || rank < lowest)) lowest = rank;
    }
    return std::min(lowest, GameDefine::maxRankStep);
}

int GameUtils::GetLowestRankIndex() {
    // The strict comparison below keeps the first cell when several share the lowest rank: ranks
    // 0, 4, 2, 2 give index 2. The result stays -1 when no cell holds a positive rank, so callers
    // must test for it before indexing.
    int index = -1;
    int lowest = 0;
    for (int i = 0; i < static_cast<int>(GameDataManager::itemLevels.size()); ++i) {
        const int rank = GameDataManager::itemLevels[static_cast<size_t>(i)];
        if (rank <= 0) continue;
        if (index < 0 || rank < lowest) {
            index = i;
            lowest = rank;
        }
    }
    return index;
}

int GameUtils::GetLowestPairRank() {
    // One counter per rank, with slot 0 unused. Ranks outside 1 to maxRankStep are not counted,
    // which keeps the indexing inside the array and stops empty cells from forming a pair. Ranks
    // 5, 3, 5, 3, 1 give 3, the first counter to hold two; 0 means no pair.
    std::array<int, GameDefine::maxRankStep + 1> counts{};
    for (int rank : GameDataManager::itemLevels) {
        if (rank >= 1 && rank <= GameDefine::maxRankStep) ++counts[static_cast<size_t>(rank)];
    }
    for (int rank = 1; rank <= GameDefine::maxRankStep; ++rank) {
        if (counts[static_cast<size_t>(rank)] >= 2) return rank;
    }
    return 0;
}

bool GameUtils::IsUniteCondition() {
    // The stored ranks choose which pair to look for, then the live cells must show two pieces of
    // that same rank. A scene pair of some other rank does not count.
    const int pairRank = GetLowestPairRank();
    if (pairRank == 0) return false;
    int found = 0;
    bool sceneRead = false;
    if (ModelHooks::pieceRankInCell) {
        for (const auto& handle : GameDataManager::cells) {
            const GameObject* cell = handle.Live();
            if (!cell) continue;
            // Set before the piece is asked for, so live cells without a piece still count as a
            // board that was read. The answer is then false rather than the fallback on the stored
            // ranks.
            sceneRead = true;
            std::optional<int> rank = ModelHooks::pieceRankInCell(*cell);
            if (rank && *rank == pairRank && ++found >= 2) return true;
        }
    }
    // No scene board yet: the stored ranks are the board.
    return !sceneRead;
}

int GameUtils::GetFirePower() {
    // Both bonuses are read once, ahead of the loop, and apply alike to every unit. Each unit adds
    // its attack times its ball power, summed in 64 bits and narrowed only at the end, so an
    // oversized total stops at the 32-bit limit instead of turning negative.
    const int attackPowerStat = SpecDataManager::GetAttackPowerStat();
    const int medalAddPower = SpecDataManager::GetMedalAddPower();
    int64_t sum = 0;
    for (int rank : GameDataManager::GetItemLevelsList()) {
        const int64_t attack = SpecDataManager::GetCurrentAttack(rank);
        const int power = SpecDataManager::GetBallPower(rank, attackPowerStat, medalAddPower);
        sum = GameMath::AddSat(sum, GameMath::MulSat(attack, power));
    }
    return GameMath::SaturateToInt32(sum);
}

bool GameUtils::CheckTrainingOverLv1(int index) {
    // An index outside the stored list counts as untrained. Entries are zero-based by rank, so
    // index 0 belongs to rank 1, as in GetHighestTrainingPrice.
    if (index < 0 || index >= static_cast<int>(GameDataManager::trainingLevels.size()))
        return false;
    return GameDataManager::trainingLevels[static_cast<size_t>(index)] > 1;
}

bool GameUtils::CheckQuestCompletion(int index) {
    // The index must fit both the stored progress and the table of goals, as the two lists are
    // sized independently. An unknown quest counts as not completed.
    if (index < 0 || index >= static_cast<int>(GameDataManager::questCompletion.size()) ||
        index >= static_cast<int>(SpecDataManager::questMaxCompletion.size())) {
        return false;
    }
    return GameDataManager::questCompletion[static_cast<size_t>(index)] >=
           static_cast<float>(SpecDataManager::questMaxCompletion[static_cast<size_t>(index)]);
}

int GameUtils::GetBgColorStep(int rank) {
    // New steps begin at ranks 21, 26, 31 and 36, the same edges GetPowerColorBand uses above rank
    // 20.
    if (rank <= 20) return 0;
    if (rank <= 25) return 1;
    if (rank <= 30) return 2;
    if (rank <= 35) return 3;
    return 4;
}

// ---- Price series

int64_t GameUtils::GetDifferencesValue(int64_t start, int64_t level) {
    using M = GameMath;
    // The price is start + start * level * (level - 1) / 2. For start 100 and level 4 that is 100
    // + 1200 / 2 = 700; at level 1 the product is 0 and the price is start itself.
    const int64_t product = M::MulSat(M::MulSat(start, level), level - 1);
    return M::AddSat(start, product / 2);
}

int64_t GameUtils::GetDifferencesValueForUpgrade(int64_t start, int64_t level, int64_t factor) {
    using M = GameMath;
    // The factor scales the growth but not the starting price: start 100, level 3 and factor 2
    // give 100 + 1200 / 2 = 700. Level 1 costs start whatever the factor.
    const int64_t product = M::MulSat(M::MulSat(M::MulSat(start, level), factor), level - 1);
    return M::AddSat(start, product / 2);
}

int GameUtils::CheckAcademyStep() {
    const auto& levels = GameDataManager::upgradeLevels;
    // The steps are tested from the highest down, so the first level above 1 decides even when
    // lower ones also qualify. When none does, the stored OfficerAcademyLevel is itself the step
    // and is returned without a clamp.
    if (levels[UpgradeLevelType::BattalionCommander] > 1) return 6;
    if (levels[UpgradeLevelType::CSCLevel] > 1) return 5;
    if (levels[UpgradeLevelType::OACLevel] > 1) return 4;
    if (levels[UpgradeLevelType::OBCLevel] > 1) return 3;
    return levels[UpgradeLevelType::OfficerAcademyLevel];
}

// ---- Gold lucky box

int64_t GameUtils::GetHighestTrainingPrice() {
    int64_t highest = 0;
    // Every rank up to the highest is priced, since a lower rank with a higher training level may
    // cost more than the top one. trainingLevels must hold an entry for each of these ranks, as
    // the index is not checked here.
    const int top = GetHighestRank();
    for (int rank = 1; rank <= top; ++rank) {
        const int level = GameDataManager::trainingLevels[static_cast<size_t>(rank - 1)];
        highest = std::max(highest, SpecDataManager::GetTrainingPrice(rank, level));
    }
    return highest;
}

int64_t GameUtils::GetGoldLuckyBoxReward() {
    const float price = static_cast<float>(GetHighestTrainingPrice());
    // The box pays a quarter of the dearest training price, with a floor of 100000. A price of
    // 1,000,000 pays 250,000, while any price up to 400,000 pays the floor.
    const int64_t reward = GameMath::TruncToInt64(price * 0.25f);
    return std::max<int64_t>(reward, 100000);
}

// ---- Shop and package offers

namespace {
bool OwnsRemoveAdsOrStarter() {
    return GameDataManager::isRemoveAdsForeverPurchased || GameDataManager::isStarterPackPurchased;
}

bool TooFewPlaysSincePurchase() {
    // Strictly below, so the packs become available on the play that reaches the threshold.
    return GameDataManager::playCountAfterPurchase <
           GameDefine::SufficientConditionForEnablePackageCommon;
}
}  // namespace

bool GameUtils::CheckEnablePersonalityEduation() {
    return OwnsRemoveAdsOrStarter() || GameDataManager::personaltyEducationPurchased;
}

bool GameUtils::CheckEnableStageVIP() {
    return OwnsRemoveAdsOrStarter() || GameDataManager::stageVipPurchased;
}

bool GameUtils::CheckEnableSpecialWeaponVIP() {
    // One of the two base purchases and one of the three further ones are needed together. Having
    // already bought this offer is enough by itself, so the outer brackets matter.
    return (OwnsRemoveAdsOrStarter() &&
            (GameDataManager::personaltyEducationPurchased || GameDataManager::stageVipPurchased ||
             GameDataManager::isBronzePackPurchased)) ||
           GameDataManager::specialWeaponVipPurchased;
}

bool GameUtils::CheckEnableSpecialPromotion() {
    return (OwnsRemoveAdsOrStarter() &&
            (GameDataManager::personaltyEducationPurchased || GameDataManager::stageVipPurchased ||
             GameDataManager::isBronzePackPurchased)) ||
           GameDataManager::specialPromotionPurchased;
}

bool GameUtils::CheckDisableSpecialPack() {
    // True hides the offer, the opposite sense of the CheckEnable rules: either too few plays or
    // an earlier purchase is enough.
    return TooFewPlaysSincePurchase() || GameDataManager::isSpecialPackPurchased;
}

bool GameUtils::CheckDisablePremiumPack() {
    return TooFewPlaysSincePurchase() || GameDataManager::isPremiumPackPurchased;
}

bool GameUtils::CheckDisablePlatinumPack() {
    return TooFewPlaysSincePurchase() || GameDataManager::isPlatinumPackPurchased;
}

bool GameUtils::CheckDisableBronzePack() {
    return TooFewPlaysSincePurchase() || GameDataManager::isBronzePackPurchased;
}

bool GameUtils::CheckDisableSeasonalPack() {
    // Without a hook, a record or an enable flag of exactly 1 there is no season to sell, so the
    // pack is disabled before the time is looked at.
    if (!ModelHooks::seasonEvent) return true;
    const std::optional<SeasonEventRecord> record = ModelHooks::seasonEvent();
    if (!record || record->EnableSeasonalPack != 1) return true;
    if (GameDataManager::isSeasonalPackPurchased) return true;
    // The remaining time is cut to whole seconds, so the last fraction of a second already counts
    // as over.
    return GetSeasonEventRemainTick() <= 0;
}

namespace {
bool IsLeapYear(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, because it indexes the table directly; the caller clamps it
    // first.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}
}  // namespace

int32_t GameUtils::GetSeasonEventRemainTick() {
    if (!ModelHooks::seasonEvent) return 0;
    const std::optional<SeasonEventRecord> record = ModelHooks::seasonEvent();
    if (!record) return 0;
    // A year far outside the calendar would overflow the date arithmetic;
    // the remaining time saturates at 32 bits long before that anyway.
    const int64_t year = std::clamp<int64_t>(static_cast<int64_t>(record->EndYear) + 2000, 1, 9999);
    // The order matters: the day limit depends on the clamped year and month. EndYear counts from
    // 2000, so a record of 25, 2, 31 becomes 28 February 2025.
    const int month = std::clamp(record->EndMonth, 1, 12);
    const int day = std::clamp(record->EndDay, 1, DaysInMonth(year, month));
    const int64_t end = Clock::FromCalendar(static_cast<int>(year), month, day);
    // The end date is measured against local wall time, so it is read as a local date. The result
    // is negative once the end has passed, and GetSeasonEventRemainTick gives 0 when there is no
    // record.
    const double remain = static_cast<double>(end) - Clock::Get().LocalWallNow();
    return GameMath::SaturateToInt32(GameMath::TruncToInt64(remain));
}

PackagePurchaseType GameUtils::ConvertItemIndexToPackageType(int index) {
    // An index that matches no listed shop item gives None, so callers must handle that value.
    switch (index) {
        case ToInt(ShopType::RemoveAdsForever):
            return PackagePurchaseType::RemoveAd;
        case ToInt(ShopType::StarterPack):
            return PackagePurchaseType::StarterPack;
        case ToInt(ShopType::SpecialPack):
            return PackagePurchaseType::SpecialPack;
        case ToInt(ShopType::PremiumPack):
            return PackagePurchaseType::PremiumPack;
        case ToInt(ShopType::PlatinumPack):
            return PackagePurchaseType::PlatinumPack;
        case ToInt(ShopType::BronzePack):
            return PackagePurchaseType::BronzePack;
        case ToInt(ShopType::SeasonalPack):
            return PackagePurchaseType::Seasonal;
        case ToInt(ShopType::PersonalityEducation):
            return PackagePurchaseType::PersonalityEducation;
        case ToInt(ShopType::StageVIP):
            return PackagePurchaseType::StageVIP;
        case ToInt(ShopType::SpecialWeaponVIP):
            return PackagePurchaseType::SpecialWeaponVIP;
        case ToInt(ShopType::SpecialPromotion):
            return PackagePurchaseType::SpecialPromotion;
        default:
            return PackagePurchaseType::None;
    }
}

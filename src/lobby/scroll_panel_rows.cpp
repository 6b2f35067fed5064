/*
 * Decides which rows a list has and in what order, from the current player state. CreateScrollData
 * switches on the list: training grows with the highest rank, upgrades and shop filter a fixed
 * display order, and the others have a fixed count. A row is recorded as a list type and an index,
 * so a hidden row leaves no gap in the list while the indices of the rest stay the same.
 */
#include "lobby/scroll_panel_rows.h"

#include <algorithm>

#include "model/game_data_manager.h"
#include "model/game_utils.h"

namespace ScrollPanelRows {
namespace {

using U = UpgradeLevelType;
using S = ShopType;

void Add(ScrollData& out, ScrollPanelType type, int index) {
    out.scrollItemList.emplace_back(type, index);
}

void AddRange(ScrollData& out, ScrollPanelType type, int count) {
    for (int i = 0; i < count; ++i) Add(out, type, i);
}

// True leaves the row out. At academy step 3 the OBC and OAC rows show, while CSC waits for step 4
// and BattalionCommander for step 5. At highest rank 22 the first two lucky boxes show and the
// last two do not.
bool UpgradeHidden(int index, int academyStep, int highestRank) {
    switch (static_cast<U>(index)) {
        case U::RemoveAdsTempLevel:
            return true;
        case U::OBCLevel:
            return academyStep < 2;
        case U::OACLevel:
            return academyStep < 3;
        case U::CSCLevel:
            return academyStep < 4;
        case U::BattalionCommander:
            return !(academyStep > 4);
        case U::LuckyBoxStep1:
            return highestRank < 15;
        case U::LuckyBoxStep2:
            return highestRank < 20;
        case U::LuckyBoxStep3:
            return highestRank < 25;
        case U::LuckyBoxStep4:
            return highestRank < 30;
        default:
            return false;
    }
}

// The packs count as hidden here so that the loop in ShopRows neither repeats the one already
// placed nor shows one whose turn has not come.
bool ShopHidden(int index) {
    switch (static_cast<S>(index)) {
        case S::StarterPack:
        case S::SpecialPack:
        case S::PremiumPack:
        case S::PlatinumPack:
        case S::BronzePack:
        case S::SeasonalPack:
            return true;  // placed ahead of the others
        case S::PersonalityEducation:
            return !GameUtils::CheckEnablePersonalityEduation();
        case S::StageVIP:
            return !GameUtils::CheckEnableStageVIP();
        case S::SpecialWeaponVIP:
            return !GameUtils::CheckEnableSpecialWeaponVIP();
        case S::SpecialPromotion:
            return !GameUtils::CheckEnableSpecialPromotion();
        default:
            return false;
    }
}

// At most one pack of the first chain is added: the starter pack until it is bought, then the
// first one not disabled. With the starter bought and bronze disabled, the special pack leads if
// it is enabled; the seasonal pack may follow, and then the remaining rows.
void ShopRows(ScrollData& out) {
    constexpr auto type = ScrollPanelType::ShopScrollPanel;
    if (!GameDataManager::isStarterPackPurchased) {
        Add(out, type, ToInt(S::StarterPack));
    } else if (!GameUtils::CheckDisableBronzePack()) {
        Add(out, type, ToInt(S::BronzePack));
    } else if (!GameUtils::CheckDisableSpecialPack()) {
        Add(out, type, ToInt(S::SpecialPack));
    } else if (!GameUtils::CheckDisablePremiumPack()) {
        Add(out, type, ToInt(S::PremiumPack));
    } else if (!GameUtils::CheckDisablePlatinumPack()) {
        Add(out, type, ToInt(S::PlatinumPack));
    }
    if (!GameUtils::CheckDisableSeasonalPack() && GameDataManager::isStarterPackPurchased)
        Add(out, type, ToInt(S::SeasonalPack));
    for (int index : kShopShowIndex) {
        if (!ShopHidden(index)) Add(out, type, index);
    }
}

}  // namespace

void CreateScrollData(ScrollPanelType type, ScrollData& out) {
    // Emptied first, so a reused list keeps no earlier rows.
    out.scrollItemList.clear();
    switch (type) {
        case ScrollPanelType::TrainingScrollPanel:
            // There are at least 20 rows: highest rank 12 gives indices 0 to 19, and 27 gives 0 to
            // 26.
            AddRange(out, type, std::max(20, GameUtils::GetHighestRank()));
            break;
        case ScrollPanelType::UpgradeScrollPanel: {
            const int step = GameUtils::CheckAcademyStep();
            const int highest = GameUtils::GetHighestRank();
            for (int index : kUpgradeShowIndex) {
                if (!UpgradeHidden(index, step, highest)) Add(out, type, index);
            }
            break;
        }
        case ScrollPanelType::ShopScrollPanel:
            ShopRows(out);
            break;
        case ScrollPanelType::PresentScrollPanel:
            AddRange(out, type, 4);
            break;
        case ScrollPanelType::QuestScrollPanel:
            AddRange(out, type, 9);
            break;
        case ScrollPanelType::InfoScrollPanel:
            AddRange(out, type, 6);
            break;
        case ScrollPanelType::MedalScrollPanel:
            AddRange(out, type, 10);
            break;
    }
}

ScrollData CreateScrollData(ScrollPanelType type) {
    ScrollData out;
    CreateScrollData(type, out);
    return out;
}

}  // namespace ScrollPanelRows

#pragma once
// Calls from the battle's weapon buttons into parts still to come: the
// in-battle package offer and the package purchase popup's set-up. Until
// their owners fill them in they do nothing and log once.

#include <functional>

#include "model/enums.h"
#include "platform/core/process_state.h"

struct BattleSeams {
    // PopupManager::CheckAndShowPackagePopupForIngame.
    static inline std::function<bool()> checkAndShowPackagePopupForIngame;
    // Opens PackagePurchasePopup set to the package, with its after-purchase action.
    static inline std::function<void(PackagePurchaseType, std::function<void()>)>
        showPackagePurchase;

    static bool CheckAndShowPackagePopupForIngame();
    static void ShowPackagePurchase(PackagePurchaseType type, std::function<void()> afterPurchase);
    static void ResetStatics();
};

inline const ProcessState::Registrar kBattleSeamsReset("BattleSeams",
                                                       [] { BattleSeams::ResetStatics(); });

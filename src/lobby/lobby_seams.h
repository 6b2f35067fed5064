#pragma once
// Calls from the stage lists into lobby parts still to come: the shop list
// and the package offer. Until their owners fill them in they do nothing
// and log once.

#include <functional>

#include "model/enums.h"
#include "platform/core/process_state.h"

class Popup;

struct StageListSeams {
    // Opens the shop list (GameBoardPanel::SpawnScrollPanel with ShopScrollPanel).
    static inline std::function<void()> spawnShopScrollPanel;
    // Sets an opened package offer up for a package, with its after-purchase action.
    static inline std::function<void(Popup&, PackagePurchaseType, std::function<void()>)>
        setUpPackagePurchase;

    // AdmobManager::ShowInterstitialAds, subject to its own pacing.
    static inline std::function<void()> showInterstitialAds;

    static void SpawnShopScrollPanel();
    static void ShowInterstitialAds();
    static void SetUpPackagePurchase(Popup& popup, PackagePurchaseType type,
                                     std::function<void()> afterPurchase);
    static void ResetStatics();
};

inline const ProcessState::Registrar kStageListSeamsReset("StageListSeams",
                                                          [] { StageListSeams::ResetStatics(); });

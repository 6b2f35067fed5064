#include "lobby/lobby_seams.h"

#include "platform/core/debug.h"

namespace {
bool warnedShop = false;
bool warnedPackage = false;
bool warnedInterstitial = false;
}  // namespace

void StageListSeams::SpawnShopScrollPanel() {
    if (spawnShopScrollPanel) {
        spawnShopScrollPanel();
        return;
    }
    if (!warnedShop)
        Debug::Log("SpawnScrollPanel(ShopScrollPanel): the shop list is not built yet");
    warnedShop = true;
}

void StageListSeams::SetUpPackagePurchase(Popup& popup, PackagePurchaseType type,
                                          std::function<void()> afterPurchase) {
    if (setUpPackagePurchase) {
        setUpPackagePurchase(popup, type, std::move(afterPurchase));
        return;
    }
    if (!warnedPackage)
        Debug::Log("PackagePurchasePopup::SetPopup: the package offer is not built yet");
    warnedPackage = true;
}

void StageListSeams::ShowInterstitialAds() {
    if (showInterstitialAds) {
        showInterstitialAds();
        return;
    }
    if (!warnedInterstitial) Debug::Log("ShowInterstitialAds: the interstitial is not built yet");
    warnedInterstitial = true;
}

void StageListSeams::ResetStatics() {
    showInterstitialAds = nullptr;
    warnedInterstitial = false;
    spawnShopScrollPanel = nullptr;
    setUpPackagePurchase = nullptr;
    warnedShop = false;
    warnedPackage = false;
}

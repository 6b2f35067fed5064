/*
 * Forwards two calls to replaceable hooks and falls back to a log line when a hook is empty.
 */
#include "battle/battle_seams.h"

#include "platform/core/debug.h"

namespace {
bool warnedPackageOffer = false;
bool warnedPackagePurchase = false;
}  // namespace

bool BattleSeams::CheckAndShowPackagePopupForIngame() {
    if (checkAndShowPackagePopupForIngame) return checkAndShowPackagePopupForIngame();
    if (!warnedPackageOffer)
        Debug::Log("CheckAndShowPackagePopupForIngame: the package offer is not built yet");
    warnedPackageOffer = true;
    // Without a hook the answer is true, on the first call and on later ones.
    return true;
}

void BattleSeams::ShowPackagePurchase(PackagePurchaseType type,
                                      std::function<void()> afterPurchase) {
    // With no hook set, afterPurchase is dropped without being run.
    if (showPackagePurchase) {
        showPackagePurchase(type, std::move(afterPurchase));
        return;
    }
    if (!warnedPackagePurchase)
        Debug::Log("PackagePurchasePopup::SetPopup: the package purchase is not built yet");
    warnedPackagePurchase = true;
}

// Clears the flags too, so each message can appear again after a reset.
void BattleSeams::ResetStatics() {
    checkAndShowPackagePopupForIngame = nullptr;
    showPackagePurchase = nullptr;
    warnedPackageOffer = false;
    warnedPackagePurchase = false;
}

/*
 * Passes a package-offer request to the installed handler, or logs one notice until ResetStatics
 * when none is installed.
 */
#include "lobby/lobby_seams.h"

#include "platform/core/debug.h"

namespace {
bool warnedPackage = false;
}  // namespace

void StageListSeams::SetUpPackagePurchase(Popup& popup, PackagePurchaseType type,
                                          std::function<void()> afterPurchase) {
    if (setUpPackagePurchase) {
        setUpPackagePurchase(popup, type, std::move(afterPurchase));
        return;
    }
    // afterPurchase is dropped on this path, so the caller's follow-up does not run.
    if (!warnedPackage)
        Debug::Log("PackagePurchasePopup::SetPopup: the package offer is not built yet");
    warnedPackage = true;
}

void StageListSeams::ResetStatics() {
    setUpPackagePurchase = nullptr;
    warnedPackage = false;
}

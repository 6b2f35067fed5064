#pragma once
// Calls from the stage lists into a lobby part still to come: the package
// offer. Until their owners fill them in they do nothing
// and log once.

#include <functional>

#include "model/enums.h"
#include "platform/core/process_state.h"

class Popup;

struct StageListSeams {
    // Sets an opened package offer up for a package, with its after-purchase action.
    static inline std::function<void(Popup&, PackagePurchaseType, std::function<void()>)>
        setUpPackagePurchase;

    static void SetUpPackagePurchase(Popup& popup, PackagePurchaseType type,
                                     std::function<void()> afterPurchase);
    static void ResetStatics();
};

inline const ProcessState::Registrar kStageListSeamsReset("StageListSeams",
                                                          [] { StageListSeams::ResetStatics(); });

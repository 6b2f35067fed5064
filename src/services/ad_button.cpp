/*
 * Turns a button press into a timer's reward through AdmobManager, either by showing a rewarded ad
 * or by starting the timer directly a frame later.
 */
#include "services/ad_button.h"

#include "model/game_data_manager.h"
#include "platform/core/debug.h"
#include "platform/ui/button.h"
#include "services/admob_manager.h"
#include "shell/popup.h"

using GDM = GameDataManager;

void AdButton::Awake() {
    if (Button* button = gameObject().GetComponent<Button>())
        button->onClick.Connect(gameObject(), [this] { OnClick(); });
}

void AdButton::OnClick() {
    AdmobManager* admob = AdmobManager::Instance();
    if (!admob) return;
    // Checked before the ad-removal branch, so owners of the package wait out a running timer too.
    if (admob->GetRemainTimeSec(timeType) > 0) {
        Debug::Log("Now waiting");
        return;
    }
    if (GDM::isRemoveAdsForeverPurchased && GDM::removeAdOn) {
        StartRoutine(processFreeReward());
        return;
    }
    // An operation's request names its popup: the grant closes that one.
    admob->ShowRewardAds(timeType, Handle<Popup>(gameObject().GetComponentInParent<Popup>()));
}

Routine AdButton::processFreeReward() {
    co_await NextFrame();
    // Fetched again because the manager may have gone during the frame's wait.
    AdmobManager* admob = AdmobManager::Instance();
    if (!admob) co_return;
    if (!GDM::isRemoveAdsForeverPurchased || !GDM::removeAdOn)
        GDM::questCompletion[QuestType::ShowRewardAd] += 1;
    admob->StartTimeData(timeType, Handle<Popup>(gameObject().GetComponentInParent<Popup>()));
    if (timeType == TimeType::MobilizationReward) {
        // The mobilization reward also starts the order's own timer, after the reward's grant and
        // stamp are done.
        admob->StartTimeData(TimeType::MobilizationOrderActive);
        AdmobManager::CloseOpenListAndShowBattleButton();
    }
}

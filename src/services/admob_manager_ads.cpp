// The two ad units: loads with back-off, shows, and the rewarded ad's outcome.

#include <string>

#include "lobby/game_board_panel.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/sdk/platform.h"
#include "services/ad_rules.h"
#include "services/admob_manager.h"
#include "shell/effect_manager.h"
#include "shell/popup.h"
#include "shell/ui_control_manager.h"

using GDM = GameDataManager;

namespace {
// Null when there is no current platform, so every caller tests the result before using it.
AdMediation* Ads() {
    return Platform::HasCurrent() ? &Platform::Current().ads() : nullptr;
}
}  // namespace

// Does nothing without a platform: no handler is connected and no ad is requested, so no retry
// starts either.
void AdmobManager::InitRewardAds() {
    AdMediation* ads = Ads();
    if (!ads) return;
    AdUnitEvents& e = ads->events(AdFormat::Rewarded);
    e.loaded.Connect(*this, [this](const std::string& u) { OnRewardedAdLoadedEvent(u); });
    e.loadFailed.Connect(*this, [this](const std::string& u, const AdError& err) {
        OnRewardedAdFailedEvent(u, err);
    });
    e.failedToDisplay.Connect(*this, [this](const std::string& u, const AdError& err) {
        OnRewardedAdFailedToDisplayEvent(u, err);
    });
    e.displayed.Connect(*this, [this](const std::string& u) { OnRewardedAdDisplayedEvent(u); });
    e.clicked.Connect(*this, [this](const std::string& u) { OnRewardedAdClickedEvent(u); });
    e.hidden.Connect(*this, [this](const std::string& u) { OnRewardedAdDismissedEvent(u); });
    e.rewardReceived.Connect(*this, [this](const std::string& u, const AdReward& r) {
        OnRewardedAdReceivedRewardEvent(u, r);
    });
    // The load comes after the connections because its outcome is reported only through the events
    // above; the back-off and the reset of retryAttempt both hang on them.
    LoadRewardedAd();
}

void AdmobManager::InitInterstitial() {
    AdMediation* ads = Ads();
    if (!ads) return;
    AdUnitEvents& e = ads->events(AdFormat::Interstitial);
    e.loaded.Connect(*this, [this](const std::string& u) { OnInterstitialLoadedEvent(u); });
    e.loadFailed.Connect(*this, [this](const std::string& u, const AdError& err) {
        OnInterstitialFailedEvent(u, err);
    });
    e.failedToDisplay.Connect(*this, [this](const std::string& u, const AdError& err) {
        InterstitialFailedToDisplayEvent(u, err);
    });
    e.hidden.Connect(*this, [this](const std::string& u) { OnInterstitialDismissedEvent(u); });
    // As with the rewarded unit, the handlers must be in place before the first load can report
    // back.
    LoadInterstitial();
}

void AdmobManager::LoadRewardedAd() {
    AdMediation* ads = Ads();
    if (!ads) return;
    // Counts the requests handed to the mediation, not the loads that succeed; without a platform
    // the count stays as it is.
    ++loadsR_;
    ads->Load(AdFormat::Rewarded, rewardedAdUnitId);
}

void AdmobManager::LoadInterstitial() {
    AdMediation* ads = Ads();
    if (!ads) return;
    ++loadsI_;
    ads->Load(AdFormat::Interstitial, interstitialAdUnitId);
}

bool AdmobManager::IsRewardAdsReady() const {
    const AdMediation* ads = Ads();
    return ads && ads->IsLoaded(AdFormat::Rewarded, rewardedAdUnitId);
}

void AdmobManager::ShowNotReadyBanner() {
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowTextEffect(LocalizationText::GetText("NOT_READY_AD"), Color::red(), 0.7f);
}

// The reward event names no timer of ours, so the request is kept in `type` and `pendingOrigin_`
// until HandleShowResult reads them back.
void AdmobManager::ShowRewardAds(TimeType timer, Handle<Popup> origin) {
    type = timer;
    pendingOrigin_ = origin;
    AdMediation* ads = Ads();
    if (!ads || !ads->IsLoaded(AdFormat::Rewarded, rewardedAdUnitId)) {
        ShowNotReadyBanner();
        return;
    }
    // Both flags go up before Show, so an event raised from inside it already finds them set. They
    // end differently: the first reward clears awaitingReward_, while showingRewarded_ lasts until
    // the ad is hidden or fails to display.
    awaitingReward_ = true;
    showingRewarded_ = true;
    ++showsR_;
    ads->Show(AdFormat::Rewarded, rewardedAdUnitId);
}

void AdmobManager::ShowInterstitialAds() {
    // Counts every request, including those the checks below turn away; showsI_ counts only the
    // ads really asked to show.
    ++interstitialRequests_;
    // This check stands before the pacing one, so a request by an owner of remove-ads never
    // reaches CheckAdmobTime and leaves its stamp alone.
    if (GDM::isRemoveAdsForeverPurchased) return;
    // The pacing stamp is renewed even when no ad is loaded: the next chance
    // comes 540 s later.
    if (!GameUtils::CheckAdmobTime()) return;
    AdMediation* ads = Ads();
    if (!ads || !ads->IsLoaded(AdFormat::Interstitial, interstitialAdUnitId)) return;
    // Set before Show, so that the pause the ad causes finds the flag up however soon it arrives.
    showInterstitial = true;
    showingInterstitial_ = true;
    ++showsI_;
    ads->Show(AdFormat::Interstitial, interstitialAdUnitId);
}

// Only Rewarded changes any state; the other outcomes are just logged, and the event handlers
// clear the showing flags themselves.
void AdmobManager::HandleShowResult(AdNetworkState state) {
    switch (state) {
        case AdNetworkState::Closed:
            Debug::Log("HandleOnAdClosed event received.");
            break;
        case AdNetworkState::Failed:
            Debug::Log("The ad failed to be shown.");
            break;
        case AdNetworkState::Rewarded:
            for (QuestType quest : ad_rules::RewardedAdQuests(type))
                GDM::questCompletion[quest] += 1;
            // The quests above count at once, while the timer waits for the routine. Timer and
            // popup handle are passed by value, so a later ShowRewardAds that overwrites the
            // members cannot redirect a grant already on its way.
            StartRoutine(processStartTimeData(type, pendingOrigin_));
            break;
    }
}

// MobilizationReward makes two grants in a fixed order: its own stamp and reward first, then those
// of MobilizationOrderActive, which is started without an origin popup. The lobby is tidied last.
Routine AdmobManager::processStartTimeData(TimeType timer, Handle<Popup> origin) {
    co_await NextFrame();
    StartTimeData(timer, origin);
    if (timer == TimeType::MobilizationReward) {
        StartTimeData(TimeType::MobilizationOrderActive);
        CloseOpenListAndShowBattleButton();
    }
}

void AdmobManager::CloseOpenListAndShowBattleButton() {
    // The panel and the UI manager are looked up separately, so either may be absent and the other
    // is still handled.
    if (GameBoardPanel* panel = GameBoardPanel::Find()) panel->DespawnCurrentScrollPanel();
    if (UIControlManager* ui = UIControlManager::Instance()) ui->ToggleBattleButtonOn();
}

// ---- Back-off

void AdmobManager::ScheduleRetry(bool interstitial, int attempt) {
    // A reference to the unit's own handle, so the assignment at the end stores the new routine in
    // the member. Stopping the old one first keeps at most one retry pending per unit.
    RoutineHandle& pending = interstitial ? retryI_ : retryR_;
    if (pending) StopRoutine(pending);
    // For attempt 1 the delay is 2 s, so the retry time becomes the current unscaled time plus
    // 2,000,000 microseconds.
    const double seconds = ad_rules::RetryDelaySeconds(attempt);
    (interstitial ? retryAtI_ : retryAtR_) =
        Engine::Current().unscaledTimeMicros() + static_cast<int64_t>(seconds * 1e6);
    pending = StartRoutine(processRetryLoad(interstitial, seconds));
}

Routine AdmobManager::processRetryLoad(bool interstitial, double seconds) {
    // Real time: a paused (0) or passing (4) battle must not stretch or
    // shorten the wait.
    co_await WaitSecondsRealtime(static_cast<float>(seconds));
    (interstitial ? retryAtI_ : retryAtR_) = -1;
    (interstitial ? retryI_ : retryR_) = {};
    // Time and handle were cleared before this load: if it fails at once, ScheduleRetry sets new
    // ones and does not stop the routine it is being called from.
    if (interstitial) {
        LoadInterstitial();
    } else {
        LoadRewardedAd();
    }
}

// ---- Rewarded events

void AdmobManager::OnRewardedAdLoadedEvent(const std::string&) {
    // A success ends the back-off, so the next failure waits 2 s again.
    retryAttempt = 0;
}

void AdmobManager::OnRewardedAdFailedEvent(const std::string&, const AdError& error) {
    // Raised before scheduling, so the first failure passes attempt 1, not 0.
    ++retryAttempt;
    Debug::Log("Rewarded ad failed to load (" + std::to_string(error.code) + "); retry " +
               std::to_string(retryAttempt));
    ScheduleRetry(false, retryAttempt);
}

void AdmobManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& error) {
    Debug::Log("Rewarded ad failed to display (" + std::to_string(error.code) + ")");
    // Read before the flags are cleared, as the banner below depends on the old value.
    const bool wasShowing = showingRewarded_;
    awaitingReward_ = false;
    showingRewarded_ = false;
    // The player asked for an ad and sees none: say so, as when none is loaded.
    if (wasShowing) ShowNotReadyBanner();
    // The next ad is requested at once; the back-off begins only if that load fails.
    LoadRewardedAd();
}

void AdmobManager::OnRewardedAdDisplayedEvent(const std::string&) {}

void AdmobManager::OnRewardedAdClickedEvent(const std::string&) {}

void AdmobManager::OnRewardedAdDismissedEvent(const std::string&) {
    // Closes the window for rewards. A reward received before this has already started its
    // routine, which goes on unaffected.
    awaitingReward_ = false;
    showingRewarded_ = false;
    HandleShowResult(AdNetworkState::Closed);
    LoadRewardedAd();
}

void AdmobManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&) {
    // One grant per shown ad: a second reward, or one after the ad was
    // hidden, would pay again.
    if (!awaitingReward_) {
        Debug::LogWarning("Rewarded ad: a reward with none awaited is ignored");
        return;
    }
    // Cleared before the grant, so a further reward event finds nothing awaited.
    awaitingReward_ = false;
    HandleShowResult(AdNetworkState::Rewarded);
}

// ---- Interstitial events

void AdmobManager::OnInterstitialLoadedEvent(const std::string&) {
    retryAttemptInterstitial = 0;
}

void AdmobManager::OnInterstitialFailedEvent(const std::string&, const AdError& error) {
    ++retryAttemptInterstitial;
    Debug::Log("Interstitial failed to load (" + std::to_string(error.code) + "); retry " +
               std::to_string(retryAttemptInterstitial));
    // `true` picks the interstitial's own handle and retry time, so a rewarded retry pending at
    // the same moment is not disturbed.
    ScheduleRetry(true, retryAttemptInterstitial);
}

void AdmobManager::InterstitialFailedToDisplayEvent(const std::string&, const AdError& error) {
    Debug::Log("Interstitial failed to display (" + std::to_string(error.code) + ")");
    // No pause follows a failed interstitial: a flag left set would keep the
    // offers as they are at the next ordinary pause.
    showInterstitial = false;
    showingInterstitial_ = false;
    LoadInterstitial();
}

void AdmobManager::OnInterstitialDismissedEvent(const std::string&) {
    // Covers a showing in which no pause came to clear the flag.
    showInterstitial = false;
    showingInterstitial_ = false;
    LoadInterstitial();
}

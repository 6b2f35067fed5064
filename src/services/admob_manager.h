#pragma once
// AdmobManager: the scene manager that owns the reward-timer store (the pure
// store is the model's), the two ad units (one rewarded, one interstitial)
// and the grant of every timer's reward.
//
// A rewarded ad is watched for one timer at a time (`type`); its first reward
// event counts the ad quests and, one frame later, starts the timer from a
// routine of this manager (its object is never deactivated). Later reward
// events of the same showing, and any after it was hidden, are ignored.
// Failed loads retry after 2, 4, ... 64 s of real time, so a paused or fast
// battle does not touch them.

#include <string>
#include <vector>

#include "model/reward_timers.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/singleton.h"

class Popup;
struct AdError;
struct AdReward;

// The outcome of a rewarded ad.
enum class AdNetworkState { Closed = 0, Failed = 1, Rewarded = 2 };

class AdmobManager : public MonoSingleton<AdmobManager>, public RewardTimerStore {
  public:
    // The build's configured unit ids (16 hexadecimal digits each), read from
    // the platform's configuration at Init.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    int retryAttemptInterstitial = 0;
    int retryAttempt = 0;
    // The timer the pending rewarded ad grants.
    TimeType type = TimeType::DoubleGoldReward;
    // Set while an interstitial shows: the pause it causes keeps the offers
    // as they are. The pause handler, and the interstitial's hidden and
    // failed-to-display events, clear it.
    static inline bool showInterstitial = false;

    // Whether a rewarded ad is loaded.
    bool IsRewardAdsReady() const;
    // Shows a rewarded ad for the timer, or the red "NOT_READY_AD" banner.
    // A request for an operation's timer (JewelDungeon, Ftx) names the popup
    // it came from: the grant closes that popup and starts its operation.
    void ShowRewardAds(TimeType timer, Handle<Popup> origin = {});
    // An interstitial, unless remove-ads is owned, paced 540 s apart.
    void ShowInterstitialAds();
    void HandleShowResult(AdNetworkState state);

    void LoadRewardedAd();
    void LoadInterstitial();

    // Stamps the timer with the present moment, applies its reward, saves the
    // stamp, then saves the player locally (a grant survives a crash).
    // `origin` is the popup an operation's grant closes (see ShowRewardAds).
    void StartTimeData(TimeType timer, Handle<Popup> origin = {});

    // After a mobilization reward: the open lobby list closes and the
    // battle button shows again.
    static void CloseOpenListAndShowBattleButton();

    // An ad is on screen: from its show until it is hidden or fails.
    bool IsShowingAd() const { return showingRewarded_ || showingInterstitial_; }
    static bool AdOnScreen();

    // ---- State the dump reads
    bool awaitingReward() const { return awaitingReward_; }
    // Seconds of real time until the unit's next load retry; below 0 with none pending.
    double RetryIn(bool interstitial) const;
    // The timers granted since start (stamp-only timers aside), oldest first.
    const std::vector<TimeType>& grants() const { return grants_; }
    int interstitialRequests() const { return interstitialRequests_; }
    int loads(bool interstitial) const { return interstitial ? loadsI_ : loadsR_; }
    int shows(bool interstitial) const { return interstitial ? showsI_ : showsR_; }

  protected:
    // Seeds the missing stamps, loads them, then sets up the ad SDK.
    void Init() override;
    // Subscribes the ad events and starts the first loads.
    void Start() override;

    // The reward of a timer, applied between the stamp and its save; the
    // popup the request came from is grantOrigin() meanwhile.
    virtual void GrantTimeReward(TimeType timer);
    // After the stamp is saved (buff badges, analytics).
    virtual void AfterStartTimeData(TimeType timer);

    const Handle<Popup>& grantOrigin() const { return grantOrigin_; }

  private:
    void InitRewardAds();
    void InitInterstitial();

    void OnRewardedAdLoadedEvent(const std::string& unit);
    void OnRewardedAdFailedEvent(const std::string& unit, const AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, const AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& unit);
    void OnRewardedAdClickedEvent(const std::string& unit);
    void OnRewardedAdDismissedEvent(const std::string& unit);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const AdReward& reward);
    void OnInterstitialLoadedEvent(const std::string& unit);
    void OnInterstitialFailedEvent(const std::string& unit, const AdError& error);
    void InterstitialFailedToDisplayEvent(const std::string& unit, const AdError& error);
    void OnInterstitialDismissedEvent(const std::string& unit);

    void ScheduleRetry(bool interstitial, int attempt);
    Routine processRetryLoad(bool interstitial, double seconds);
    Routine processStartTimeData(TimeType timer, Handle<Popup> origin);
    void ShowNotReadyBanner();

    bool awaitingReward_ = false;
    bool showingRewarded_ = false;
    bool showingInterstitial_ = false;
    Handle<Popup> pendingOrigin_;
    Handle<Popup> grantOrigin_;
    std::vector<TimeType> grants_;
    int interstitialRequests_ = 0;
    int loadsR_ = 0, loadsI_ = 0, showsR_ = 0, showsI_ = 0;
    // Unscaled engine time (microseconds) of the pending retry; -1 for none.
    int64_t retryAtR_ = -1, retryAtI_ = -1;
    RoutineHandle retryR_, retryI_;
};

inline const ProcessState::Registrar kAdmobManagerReset("AdmobManager", [] {
    AdmobManager::showInterstitial = false;
});

#pragma once
// AdmobManager: the scene manager that owns the reward-timer store (the pure
// store is the model's) and, as the services grow, the ad units and the
// rewarded-ad flow. The grant of each timer's reward is GrantTimeReward and
// what follows a start is AfterStartTimeData; until they are filled in,
// starting a timer only stamps and saves it.

#include "model/reward_timers.h"
#include "platform/core/singleton.h"

class AdmobManager : public MonoSingleton<AdmobManager>, public RewardTimerStore {
  public:
    // Stamps the timer with the present moment, applies its reward, saves the
    // stamp, then lets the owner refresh what shows the timers.
    void StartTimeData(TimeType type);
    // Set while an interstitial shows: the pause it causes keeps the offers
    // as they are (the pause handler reads and clears it).
    static inline bool showInterstitial = false;

    // No rewarded ad can be shown until the ad half is built.
    bool IsRewardAdsReady() const { return false; }

  protected:
    // Seeds the missing stamps, then loads them all. A derived manager calls
    // this first.
    void Init() override;

    // The reward of a timer, applied between the stamp and its save.
    virtual void GrantTimeReward(TimeType) {}
    // After the stamp is saved (buff badges, analytics).
    virtual void AfterStartTimeData(TimeType) {}
};

inline const ProcessState::Registrar kAdmobManagerReset("AdmobManager", [] {
    AdmobManager::showInterstitial = false;
});

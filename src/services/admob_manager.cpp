#include "services/admob_manager.h"

#include "model/local_data_manager.h"
#include "platform/sdk/platform.h"
#include "services/ad_rules.h"
#include "services/services_seams.h"
#include "shell/ui_control_manager.h"

void AdmobManager::Init() {
    MonoSingleton<AdmobManager>::Init();
    CheckFirstTimeData();
    LoadTimeData();
    if (!Platform::HasCurrent()) return;
    Platform& platform = Platform::Current();
    rewardedAdUnitId = platform.config().rewardedAdUnitId;
    interstitialAdUnitId = platform.config().interstitialAdUnitId;
    AdMediation& ads = platform.ads();
    // The SDK's initialised event needs no handling.
    ads.initialisedEvent.Connect(*this, [] {});
    ads.SetSdkKey(platform.config().adSdkKey);
    ads.Initialise();
}

void AdmobManager::Start() {
    if (!Platform::HasCurrent()) return;
    InitRewardAds();
    InitInterstitial();
}

bool AdmobManager::AdOnScreen() {
    return HasInstance() && Instance()->IsShowingAd();
}

double AdmobManager::RetryIn(bool interstitial) const {
    const int64_t at = interstitial ? retryAtI_ : retryAtR_;
    if (at < 0 || !Engine::HasCurrent()) return -1.0;
    const int64_t left = at - Engine::Current().unscaledTimeMicros();
    return left > 0 ? static_cast<double>(left) / 1e6 : 0.0;
}

void AdmobManager::StartTimeData(TimeType timer, Handle<Popup> origin) {
    grantOrigin_ = origin;
    StampNow(timer);
    GrantTimeReward(timer);
    grantOrigin_ = {};
    SaveTimeData(timer);
    AfterStartTimeData(timer);
    // Stamp-only timers (cool-downs, boss timers, the enlist clock that is
    // restamped every frame while the charges are full) save their stamp
    // alone and are not listed.
    if (!ad_rules::HasGrant(timer)) return;
    grants_.push_back(timer);
    // A watched or free reward is kept at once: a crash after it must not
    // undo what the player saw granted.
    LocalDataManager::Save_USER_INFO();
}

void AdmobManager::AfterStartTimeData(TimeType timer) {
    if (UIControlManager::HasInstance()) UIControlManager::Instance()->RefreshBuffImage();
    if (ad_rules::SendsRewardAdEvent(timer)) services_seams::SendAppEventRewardAds(ToString(timer));
}

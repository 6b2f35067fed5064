#include "services/admob_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug.h"

void AdmobManager::Init() {
    MonoSingleton<AdmobManager>::Init();
    CheckFirstTimeData();
    LoadTimeData();
}

void AdmobManager::Start() {}

void AdmobManager::InitRewardAds() {}
void AdmobManager::InitInterstitial() {}

bool AdmobManager::IsRewardAdsReady() const {
    return false;
}

void AdmobManager::ShowRewardAds(TimeType timer, Handle<Popup> origin) {
    type = timer;
    pendingOrigin_ = origin;
}

void AdmobManager::ShowInterstitialAds() {
    ++interstitialRequests_;
}

void AdmobManager::HandleShowResult(AdNetworkState) {}

void AdmobManager::LoadRewardedAd() {}
void AdmobManager::LoadInterstitial() {}

double AdmobManager::RetryDelaySeconds(int attempt) {
    return std::ldexp(1.0, std::clamp(attempt, 0, 6));
}

double AdmobManager::RetryIn(bool) const {
    return -1.0;
}

void AdmobManager::StartTimeData(TimeType timer, Handle<Popup> origin) {
    grantOrigin_ = origin;
    StampNow(timer);
    GrantTimeReward(timer);
    SaveTimeData(timer);
    AfterStartTimeData(timer);
    grantOrigin_ = {};
}

void AdmobManager::GrantTimeReward(TimeType) {}
void AdmobManager::AfterStartTimeData(TimeType) {}

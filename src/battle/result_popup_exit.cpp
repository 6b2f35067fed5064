/*
 * Requests the after-battle interstitial from stage 31 on, skipping it when no AdmobManager
 * exists.
 */
#include "battle/result_popup_exit.h"

#include "model/game_data_manager.h"
#include "services/admob_manager.h"

void ShowInterstitialAfterBattle() {
    if (GameDataManager::stage <= 30) return;
    if (AdmobManager* admob = AdmobManager::Instance()) admob->ShowInterstitialAds();
}

#include "battle/result_popup_exit.h"

#include "model/game_data_manager.h"

void ShowInterstitialAfterBattle() {
    if (GameDataManager::stage <= 30) return;
    // The interstitial itself comes with the ad service's game side.
}

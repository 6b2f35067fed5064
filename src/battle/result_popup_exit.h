#pragma once
// What every way back from a battle to the lobby ends with.

// An interstitial once the highest stage reached is above 30 (the ad
// service keeps its own pacing).
void ShowInterstitialAfterBattle();

#pragma once
// What every start from the stage and boss lists shares: the switch to the
// battle and the interstitial request above stage 30.

#include <cstdint>

// Writes the stage and the mode fields of a normal stage start.
void SetNormalStageStart(int32_t level);
// ChangePanel to BATTLE.
void ChangePanelToBattle();
// ShowInterstitialAds when the highest stage is above 30.
void RequestInterstitialAfterStart();
void PlayForBattleStartSound();
void PlayForBossStartSound();

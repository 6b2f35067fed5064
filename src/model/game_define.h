#pragma once
// Game-wide constants of the screen, the board and the battle.

#include <string_view>

#include "platform/core/process_state.h"

class GameDefine {
  public:
    GameDefine() = delete;

    // Reference canvas (portrait).
    static constexpr float basisWidth = 1080.0f;
    static constexpr float basisHeight = 1920.0f;
    // Half the canvas width in units of a 1920-high canvas: how far each
    // shutter piece slides. Taken from the screen size at the first use and
    // kept for the run.
    static float mainUIMoveDest();
    static float ComputeMainUIMoveDest(float screenWidth, float screenHeight);

    static constexpr int maxCellCount = 49;    // lobby board cells
    static constexpr int maxBattleCount = 24;  // most units in one battle
    static constexpr int maxRankStep = 40;     // highest insignia rank
    static constexpr int maxTrainingLevelDefault = 99;
    static constexpr int maxMedalLevelDefault = 20;
    static constexpr int maxEpisode = 108;         // episodes in the stage list
    static constexpr int endlessMaxEpisode = 999;  // stage 9,990 is its last stage
    static constexpr int maxBossCount = 18;
    static constexpr int bossLevelStart = 1000000;  // boss n plays as stage 1,000,000 + n
    static constexpr int interstitialIntervalMins = 9;
    static constexpr int interstitialIntervalSeconds = interstitialIntervalMins * 60;
    static constexpr float enlistTickGapForMobilizationOrder = 0.2f;

    // Percent chances; the scene may change them.
    static inline float probabilityPersonaltyEducation = 2.0f;
    static inline float probabilitySpecialPromotion = 2.0f;

    static constexpr std::string_view event_ver = "v3";
    static constexpr std::string_view fb_event_ver = "v2";

    // Lengths of the blocks of the cloud record.
    static constexpr int restrictedUpgradeLevelsLength = 11;
    static constexpr int restrictedPresentFlagLength = 4;
    static constexpr int restrictedBossClearFlagLength = 12;

    // Lobby entries since the last purchase below which the special,
    // premium, platinum and bronze packs stay hidden.
    static constexpr int SufficientConditionForEnablePackageCommon = 3;

    // Exclusive upper bound of the draw behind a percent chance: 100 / percent
    // rounded (50 for 2 %); the chance succeeds when the draw is 0.
    static int PercentChanceDrawRange(float percent);
    // One draw from the gameplay stream; never succeeds for a chance of 0 or less.
    static bool RollPercentChance(float percent);

    static void ResetForTests();
};

// Registered from the header: the fields above live here, so any program that
// uses them also resets them.
inline const ProcessState::Registrar kGameDefineReset("GameDefine",
                                                      [] { GameDefine::ResetForTests(); });

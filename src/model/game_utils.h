#pragma once
// Rules on stages, episodes, bosses and special operations; number and time
// texts; timestamps; the interstitial pacing; the screen ratio; questions
// about the stored board; prices; the academy step; the gold lucky box; the
// shop and package-offer rules. Pure functions of their arguments, the player
// state, the clock, the screen and the preference store.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/enums_battle.h"
#include "platform/core/clock.h"
#include "platform/core/math.h"

class GameUtils {
  public:
    GameUtils() = delete;

    // Preference keys (32-bit integers).
    static constexpr std::string_view LAST_ADS_TICK = "LAST_ADS_TICK";
    static constexpr std::string_view TOTAL_PLAY_COUNT = "TOTAL_PLAY_COUNT";
    static constexpr std::string_view COUNTRY_IP_CHECKED = "COUNTRY_IP_CHECKED";
    // Every timestamp counts seconds from 1970-01-01 00:00.
    static constexpr double Epoch = 0.0;
    static constexpr float basisWidth = 1080.0f;
    static constexpr float basisHeight = 1920.0f;

    // ---- Stage, episode and theme
    static int GetEpisode(int stage);
    static int GetStageInEpisode(int stage);
    static int GetHighestEpisode();
    static int GetQuestConditionEpisode();
    static int GetThemeIndex(int stage);
    static int GetEndlessMaxStage();
    static bool IsBossStage();
    static int GetBossStage();
    static bool IsBossType(int type);

    // ---- Bosses and medals
    static int GetBossOpenIndex();
    static int GetBossUnlockStage(int index);
    static bool IsBossClear(int index);
    static int GetBossReward(int index);
    static int GetReputationReward(int index);
    static void SetReputationAsMinimum();
    static int GetMedalOpenCondition(int index);

    // ---- Special operations (strictly above the frontier's threshold)
    static bool CheckJewelDungeonOpenCondition();
    static bool CheckFtxOpenCondition();
    static bool CheckGoldSupplyOperationOpenCondition();
    static bool CheckBattleOfHonorOpenCondition();
    static bool CheckKillingFieldOpenCondition();

    // ---- Number and time texts (never the process locale)
    static std::string FormatComma(int64_t count);
    static std::string FormatComma(int32_t count);
    static std::string MakeTimeFormatMS(int32_t sec);
    static std::string MakeTimeFormatHMS(int32_t sec);
    static std::string MakeTimeFormatDHMS(int32_t sec);

    // ---- Timestamps. A date-time is seconds since 1970 on the caller's
    // clock (UTC or local wall time); results are 64-bit so nothing wraps in
    // 2038. Narrow only where a stored format is 32-bit.
    static int64_t GetNowTick();
    static int64_t ConvertToTimestamp(double dateTime);
    static double ConvertToTimestampDouble(double dateTime);
    static CalendarTime UnixTimeStampToDateTime(double seconds);

    // ---- Interstitial pacing: true (and restamped) when more than 540 s have
    // gone by since the stamp.
    static bool CheckAdmobTime();

    // ---- Screen
    static float GetScreenRatio();
    static bool IsNotchScreen();

    // ---- Small utilities
    static std::vector<uint8_t> StringToByte(std::string_view text);
    static std::string ByteToString(std::span<const uint8_t> bytes);
    static std::vector<std::string> Convert_Str_Comma(std::string_view text);
    static void reshuffle(std::span<int> array);

    // ---- Board (the stored itemLevels)
    static int GetHighestRank();
    static int GetLowestRank();
    static int GetLowestRankIndex();
    static int GetLowestPairRank();
    static bool IsUniteCondition();
    static int GetFirePower();
    static bool CheckTrainingOverLv1(int index);
    static bool CheckQuestCompletion(int index);
    static int GetBgColorStep(int rank);

    // ---- Price series (64-bit, left to right, halved with truncation)
    static int64_t GetDifferencesValue(int64_t start, int64_t level);
    static int64_t GetDifferencesValueForUpgrade(int64_t start, int64_t level, int64_t factor);

    static int CheckAcademyStep();

    // ---- Gold lucky box
    static int64_t GetHighestTrainingPrice();
    static int64_t GetGoldLuckyBoxReward();

    // ---- Shop and package offers
    static bool CheckEnablePersonalityEduation();
    static bool CheckEnableStageVIP();
    static bool CheckEnableSpecialWeaponVIP();
    static bool CheckEnableSpecialPromotion();
    static bool CheckDisableSpecialPack();
    static bool CheckDisablePremiumPack();
    static bool CheckDisablePlatinumPack();
    static bool CheckDisableBronzePack();
    static bool CheckDisableSeasonalPack();
    static int32_t GetSeasonEventRemainTick();
    static PackagePurchaseType ConvertItemIndexToPackageType(int index);

    // ---- Battle spawn rules (game_utils_spawn.cpp). A template type is a
    // size 1 to 4; an enemy type is an EnemyType value 0 to 41. The draws
    // use the gameplay stream, and only the draws whose branch is reached.
    static constexpr int kEnemyTypeCount = EnumInfo<EnemyType>::count;
    using BrickProbabilities = std::array<float, kEnemyTypeCount>;

    static int FilterTankTypeByEpisode(int enemyTypeData, int currentStage);
    static int GetEnemyTypeByManualType(int type, int currentStage);
    static int GetMultiply(int enemyType);
    static int GetBrickMultiply(int enemyType);
    // Hit points by mode.
    static int GetBallCountWithBrickMultiply(int deafaultBallCount, int enemyType);
    static int GetSpecialOperationBallCount(int enemyType);
    static int GetBattleOfHonorBallCount(int enemyType);
    static int GetKillingFieldBallCount(int enemyType);
    static int GetBossBallCount(int enemyType);
    static int GetBossUnderingBallCount();
    static int GetMaxBossUnderingBallCount();
    // Hit points per colour band; at least 1, also for an empty colour list.
    static int GetColorStep(int ballCount, int enemyType, int cellColorsCount);
    static int64_t AdjustRewardDecrease(int64_t rewardGold);
    static BrickProbabilities GetBrickProbabilities(int stage);
    // One draw on [0, maxCellProbability): the enemy type whose running sum
    // of weights first exceeds it, or -1 when it falls into the empty weight.
    static int DrawBrickType(std::span<const float> brickProbabilities, float maxCellProbability);
    // The walk of DrawBrickType for a given draw.
    static int PickBrickType(std::span<const float> brickProbabilities, float draw);

    static BlockTrait DrawBlockTrait();
    static BlockTrait DrawBlockTraitForKillingField();
    static BlockTrait DrawBlockTraitForBattleOfHonor();
    static BlockTrait DrawBlockTraitForGoldSupplyOperation();
    static BlockTrait DrawBlockTraitForJewelDungeon();
    static BlockTrait DrawBlockTraitForFtx();

    // ---- Picture names by the current insignia style (the sprite registry
    // finds the sprite by the name); the overloads name the style.
    // "un_rank_<rank>" above 20; the style's prefix and the rank up to 20.
    static std::string GetRankImageNameByLang(int rank);
    static std::string GetRankImageNameByLang(int rank, std::string_view style);
    // n is the upgrade index + 1.
    static std::string GetUpgradeIndexImageNameByLang(int n);
    static std::string GetUpgradeIndexImageNameByLang(int n, std::string_view style);
    // The picture of the second information row.
    static std::string GetInfo2ImageNameByLang();
    static std::string GetInfo2ImageNameByLang(std::string_view style);
    // Upgrade numbers whose picture depends on the style.
    static constexpr int kStyledUpgradeNumbers[] = {5, 6, 16, 17, 18, 25};

    // ---- Ball colour of a unit's rank
    // The rank's colour band: 0 (white) up to rank 4, then 1 for 5-9, 2 for
    // 10-15, and one band per five ranks to 7 for 36 and above.
    static int GetPowerColorBand(int rank);
    // White for band 0, else the sprite registry's colour of the band
    // (ModelHooks::powerBandColor; white while unset).
    static Color GetPowerColorByRank(int rank);
};

#pragma once
// The reward-timer store: every cool-down and timed reward of the game is one
// of the 33 timers of TimeType, a stamp (when it was last started) and a gap
// (its length). The time left is the gap minus the time since the stamp,
// never below 0. Stamps are seconds since 1970 on the UTC clock; most are
// whole seconds, stored as 32-bit integers, the enlist, airdrop,
// mobilization cool-down and gold lucky box stamps are fractional and stored
// as doubles. Every change of a stamp is written to the preference store at
// once; gaps are not stored (the defaults apply at each launch).
//
// AdmobManager (services/admob_manager.h) is the scene manager that owns this store.
// A clock set back leaves a stamp in the future, and so more time than the
// gap; the store does not correct it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/enums.h"

enum class TimerStampKind { Whole, Fractional, None };

// How a timer is seeded when its key is missing at the first launch.
enum class TimerSeed {
    Ready,        // stamp = now - gap: ready at once
    Running,      // stamp = now: the whole gap runs from the first launch
    EnlistReady,  // stamp = now - enlistTickGap: a charge is due at once
    None,         // no stamp
};

struct RewardTimerInfo {
    TimeType type;
    std::string_view key;  // empty for GoldLuckyBoxClaim
    TimerStampKind kind;
    TimerSeed seed;
};

class RewardTimerStore {
  public:
    static constexpr int kTimerCount = EnumCount<TimeType>();
    static constexpr int kStoredTimerCount = kTimerCount - 1;  // all but GoldLuckyBoxClaim

    static constexpr std::string_view KEY_MobilizationCoolTime = "KEY_MobilizationCoolTime";
    static constexpr std::string_view KEY_Airdrop = "KEY_Airdrop";
    static constexpr std::string_view KEY_Enlist = "KEY_Enlist";
    static constexpr std::string_view KEY_Ftx = "KEY_Ftx";
    static constexpr std::string_view KEY_GoldLuckyBox = "KEY_GoldLuckyBox";

    static const RewardTimerInfo& Info(TimeType type);
    // The timer of boss k (1 to 18): 4 + k up to 12, 7 + k from 13; none otherwise.
    static std::optional<TimeType> BossTimer(int bossNumber) { return BossTimeType(bossNumber); }

    // Present moment on the UTC clock: with fractions, and truncated to whole seconds.
    static double NowFractional();
    static int64_t NowWhole();

    virtual ~RewardTimerStore() = default;

    // Seeds every missing key (first launch), before LoadTimeData.
    void CheckFirstTimeData();
    // Reads every stamp; a key still missing reads as the present moment.
    void LoadTimeData();
    // Writes one timer's stamp under its key; GoldLuckyBoxClaim writes nothing.
    void SaveTimeData(TimeType type);
    // Stamps a timer with the present moment (GoldLuckyBoxClaim has no stamp).
    void StampNow(TimeType type);

    // Whole seconds left on an integer-stamped timer (0 to 26 and 30). The
    // fractional timers answer their fractional time truncated; GoldLuckyBoxClaim 0.
    int GetRemainTimeSec(TimeType type) const;
    // Fractional seconds left on a fractional timer (27, 28, 29, 31); the
    // whole timers answer their whole seconds.
    float GetRemainTimeSecFloat(TimeType type) const;

    // One enlist gap further along, saved: called once per charge counted.
    void SaveEnlistTimeAfterIncreaseEnlistCount();
    // The mobilization-order duration from the balance tables.
    void SetMobilizationOrderActiveGapTime();

    // The enlist gap in force: 0.2 s during a mobilization order, else enlistTickGap.
    static double CurrentEnlistGap();
    // The gap of a timer in seconds, as the settings and the player state hold it now.
    double GapSeconds(TimeType type) const;

    // The stamp of a timer in seconds since 1970; none for GoldLuckyBoxClaim.
    std::optional<double> Stamp(TimeType type) const;

    // ---- Stamps
    int64_t lastDoubleTick = 0;
    int64_t lastRemoveAdsRewardTick = 0;
    int64_t lastRatingTick = 0;
    int64_t lastJewelRewardTick = 0;
    int64_t lastRetryTick = 0;
    int64_t lastBoss1Tick = 0;
    int64_t lastBoss2Tick = 0;
    int64_t lastBoss3Tick = 0;
    int64_t lastBoss4Tick = 0;
    int64_t lastBoss5Tick = 0;
    int64_t lastBoss6Tick = 0;
    int64_t lastBoss7Tick = 0;
    int64_t lastBoss8Tick = 0;
    int64_t lastBoss9Tick = 0;
    int64_t lastBoss10Tick = 0;
    int64_t lastBoss11Tick = 0;
    int64_t lastBoss12Tick = 0;
    int64_t lastMobilizationOrderActiveTick = 0;
    int64_t lastMobilizationRewardTick = 0;
    int64_t lastDisableCloudLoadTick = 0;
    int64_t lastBoss13Tick = 0;
    int64_t lastBoss14Tick = 0;
    int64_t lastBoss15Tick = 0;
    int64_t lastBoss16Tick = 0;
    int64_t lastBoss17Tick = 0;
    int64_t lastBoss18Tick = 0;
    int64_t lastJewelDungeonTick = 0;
    double lastMobilizationCoolTimeTick = 0.0;
    double lastAirDropTick = 0.0;
    double lastEnlistTick = 0.0;
    int64_t lastFtxTick = 0;
    double lastGoldLuckyBoxTick = 0.0;

    // ---- Gaps in seconds (scene settings with defaults)
    int doubleGoldRewardGapTime = 600;
    int removeAdsRewardGapTime = 3600;
    int ratingGapTime = 432000;
    int jewelRewardGapTime = 1800;
    int retryGapTime = 180;
    int boss1GapTime = 600;
    int boss2GapTime = 900;
    int boss3GapTime = 1200;
    int boss4GapTime = 1500;
    int boss5GapTime = 1800;
    int boss6GapTime = 1800;
    int boss7GapTime = 1800;
    int boss8GapTime = 1800;
    int boss9GapTime = 1800;
    int boss10GapTime = 2100;
    int boss11GapTime = 2100;
    int boss12GapTime = 2100;
    int mobilizationOrderActiveGapTime = 30;
    int mobilizationRewardGapTime = 600;
    int disableCloudLoadGapTime = 1800;
    int boss13GapTime = 2100;
    int boss14GapTime = 2100;
    int boss15GapTime = 2100;
    int boss16GapTime = 2100;
    int boss17GapTime = 2100;
    int boss18GapTime = 2100;
    int jewelDungeonGapTime = 1200;
    int ftxGapTime = 600;

  private:
    int64_t* WholeStamp(TimeType type);
    const int64_t* WholeStamp(TimeType type) const;
    double* FractionalStamp(TimeType type);
    const double* FractionalStamp(TimeType type) const;
    int WholeGap(TimeType type) const;
    double FractionalGap(TimeType type) const;
};

/*
 * Records when each timer was last started and works out how long it still has to run. The kTimers
 * table gives a timer's key, stored form and first-launch seed, while the switches below tie its
 * type to a stamp member and a gap. At start-up CheckFirstTimeData fills in missing keys, then
 * LoadTimeData reads the stamps into memory. From then on stamps change in memory and go to the
 * preference store through SaveTimeData. Time left is computed on request from the clock, so
 * nothing has to tick.
 */
#include "model/reward_timers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/storage/preference_store.h"

namespace {

using T = TimeType;
using K = TimerStampKind;
using S = TimerSeed;

// Indexed by TimeType.
constexpr std::array<RewardTimerInfo, RewardTimerStore::kTimerCount> kTimers = {{
    {T::DoubleGoldReward, "DoubleTick", K::Whole, S::Ready},
    {T::RemoveAdsReward, "LastRemoveAdsRewardTick", K::Whole, S::Ready},
    {T::Rating, "LastRatingTick", K::Whole, S::Ready},
    {T::JewelReward, "LastJewelRewardTick", K::Whole, S::Ready},
    {T::Retry, "LastRetryTick", K::Whole, S::Ready},
    {T::Boss1, "LastBoss1", K::Whole, S::Ready},
    {T::Boss2, "LastBoss2", K::Whole, S::Ready},
    {T::Boss3, "LastBoss3", K::Whole, S::Ready},
    {T::Boss4, "LastBoss4", K::Whole, S::Ready},
    {T::Boss5, "LastBoss5", K::Whole, S::Ready},
    {T::Boss6, "LastBoss6", K::Whole, S::Ready},
    {T::Boss7, "LastBoss7", K::Whole, S::Ready},
    {T::Boss8, "LastBoss8", K::Whole, S::Ready},
    {T::Boss9, "LastBoss9", K::Whole, S::Ready},
    {T::Boss10, "LastBoss10", K::Whole, S::Ready},
    {T::Boss11, "LastBoss11", K::Whole, S::Ready},
    {T::Boss12, "LastBoss12", K::Whole, S::Ready},
    {T::MobilizationOrderActive, "MobilizationOrderActiveTick", K::Whole, S::Ready},
    {T::MobilizationReward, "MobilizationRewardTick", K::Whole, S::Ready},
    {T::DisableCloudLoad, "DisableCloudLoadTick", K::Whole, S::Ready},
    {T::Boss13, "LastBoss13", K::Whole, S::Ready},
    {T::Boss14, "LastBoss14", K::Whole, S::Ready},
    {T::Boss15, "LastBoss15", K::Whole, S::Ready},
    {T::Boss16, "LastBoss16", K::Whole, S::Ready},
    {T::Boss17, "LastBoss17", K::Whole, S::Ready},
    {T::Boss18, "LastBoss18", K::Whole, S::Ready},
    {T::JewelDungeon, "LastJewelDungeon", K::Whole, S::Ready},
    {T::MobilizationCoolTime, RewardTimerStore::KEY_MobilizationCoolTime, K::Fractional,
     S::Running},
    {T::Airdrop, RewardTimerStore::KEY_Airdrop, K::Fractional, S::Running},
    {T::Enlist, RewardTimerStore::KEY_Enlist, K::Fractional, S::EnlistReady},
    {T::Ftx, RewardTimerStore::KEY_Ftx, K::Whole, S::Ready},
    {T::GoldLuckyBox, RewardTimerStore::KEY_GoldLuckyBox, K::Fractional, S::Running},
    {T::GoldLuckyBoxClaim, "", K::None, S::None},
}};

// Info uses the enum value as an index, so a row out of place would hand one timer the key and
// seed of another.
constexpr bool TableFollowsTheEnum() {
    for (size_t i = 0; i < kTimers.size(); ++i) {
        if (static_cast<size_t>(kTimers[i].type) != i) return false;
    }
    return true;
}
// Makes a misplaced row a build error. A row forgotten at the end is caught too: it is
// zero-filled, and its type 0 does not match its index.
static_assert(TableFollowsTheEnum());

// Clamps where a bare cast would wrap: 2147483648 is stored as 2147483647, not as a negative
// number.
int32_t NarrowToStored(int64_t stamp) {
    // The stored form is 32 bits; stamps fit until 2038.
    return static_cast<int32_t>(std::clamp<int64_t>(stamp, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// An expired timer gives a negative difference, which becomes 0 here; callers can therefore test
// for 0.
int NarrowSeconds(int64_t seconds) {
    return static_cast<int>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int>::max()));
}

}  // namespace

const RewardTimerInfo& RewardTimerStore::Info(TimeType type) {
    const auto i = static_cast<size_t>(type);
    // A value outside the table gets the last row, GoldLuckyBoxClaim. Its kind is None, so the
    // callers treat such a value as a timer without a stamp.
    return i < kTimers.size() ? kTimers[i] : kTimers.back();
}

double RewardTimerStore::NowFractional() {
    return Clock::Get().UtcNow();
}

int64_t RewardTimerStore::NowWhole() {
    // Drops the fraction: 1700000000.9 becomes 1700000000.
    return static_cast<int64_t>(std::trunc(NowFractional()));
}

double RewardTimerStore::CurrentEnlistGap() {
    return GameDataManager::isMobilizationOrder ? GameDefine::enlistTickGapForMobilizationOrder
                                                : GameDataManager::enlistTickGap;
}

int64_t* RewardTimerStore::WholeStamp(TimeType type) {
    // Forwards to the const overload so that the mapping is written once. The const_cast takes off
    // only the const that this call itself added.
    return const_cast<int64_t*>(static_cast<const RewardTimerStore*>(this)->WholeStamp(type));
}

// clang-format off
const int64_t* RewardTimerStore::WholeStamp(TimeType type) const {
    // Null means the timer has no whole stamp. Seeding, loading, saving and GetRemainTimeSec
    // dereference the result without a test, so a type marked Whole in kTimers must have a case
    // here, and one in WholeGap for its length.
    switch (type) {
        case T::DoubleGoldReward: return &lastDoubleTick;
        case T::RemoveAdsReward: return &lastRemoveAdsRewardTick;
        case T::Rating: return &lastRatingTick;
        case T::JewelReward: return &lastJewelRewardTick;
        case T::Retry: return &lastRetryTick;
        case T::Boss1: return &lastBoss1Tick;
        case T::Boss2: return &lastBoss2Tick;
        case T::Boss3: return &lastBoss3Tick;
        case T::Boss4: return &lastBoss4Tick;
        case T::Boss5: return &lastBoss5Tick;
        case T::Boss6: return &lastBoss6Tick;
        case T::Boss7: return &lastBoss7Tick;
        case T::Boss8: return &lastBoss8Tick;
        case T::Boss9: return &lastBoss9Tick;
        case T::Boss10: return &lastBoss10Tick;
        case T::Boss11: return &lastBoss11Tick;
        case T::Boss12: return &lastBoss12Tick;
        case T::MobilizationOrderActive: return &lastMobilizationOrderActiveTick;
        case T::MobilizationReward: return &lastMobilizationRewardTick;
        case T::DisableCloudLoad: return &lastDisableCloudLoadTick;
        case T::Boss13: return &lastBoss13Tick;
        case T::Boss14: return &lastBoss14Tick;
        case T::Boss15: return &lastBoss15Tick;
        case T::Boss16: return &lastBoss16Tick;
        case T::Boss17: return &lastBoss17Tick;
        case T::Boss18: return &lastBoss18Tick;
        case T::JewelDungeon: return &lastJewelDungeonTick;
        case T::Ftx: return &lastFtxTick;
        default: return nullptr;
    }
}

double* RewardTimerStore::FractionalStamp(TimeType type) {
    return const_cast<double*>(static_cast<const RewardTimerStore*>(this)->FractionalStamp(type));
}

const double* RewardTimerStore::FractionalStamp(TimeType type) const {
    // The counterpart for the types marked Fractional. A type belongs in one of the two stamp
    // switches at most, because Stamp and StampNow try both.
    switch (type) {
        case T::MobilizationCoolTime: return &lastMobilizationCoolTimeTick;
        case T::Airdrop: return &lastAirDropTick;
        case T::Enlist: return &lastEnlistTick;
        case T::GoldLuckyBox: return &lastGoldLuckyBoxTick;
        default: return nullptr;
    }
}

int RewardTimerStore::WholeGap(TimeType type) const {
    switch (type) {
        case T::DoubleGoldReward: return doubleGoldRewardGapTime;
        case T::RemoveAdsReward: return removeAdsRewardGapTime;
        case T::Rating: return ratingGapTime;
        case T::JewelReward: return jewelRewardGapTime;
        case T::Retry: return retryGapTime;
        case T::Boss1: return boss1GapTime;
        case T::Boss2: return boss2GapTime;
        case T::Boss3: return boss3GapTime;
        case T::Boss4: return boss4GapTime;
        case T::Boss5: return boss5GapTime;
        case T::Boss6: return boss6GapTime;
        case T::Boss7: return boss7GapTime;
        case T::Boss8: return boss8GapTime;
        case T::Boss9: return boss9GapTime;
        case T::Boss10: return boss10GapTime;
        case T::Boss11: return boss11GapTime;
        case T::Boss12: return boss12GapTime;
        case T::MobilizationOrderActive: return mobilizationOrderActiveGapTime;
        case T::MobilizationReward: return mobilizationRewardGapTime;
        case T::DisableCloudLoad: return disableCloudLoadGapTime;
        case T::Boss13: return boss13GapTime;
        case T::Boss14: return boss14GapTime;
        case T::Boss15: return boss15GapTime;
        case T::Boss16: return boss16GapTime;
        case T::Boss17: return boss17GapTime;
        case T::Boss18: return boss18GapTime;
        case T::JewelDungeon: return jewelDungeonGapTime;
        case T::Ftx: return ftxGapTime;
        default: return 0;
    }
}

double RewardTimerStore::FractionalGap(TimeType type) const {
    // These gaps are read from GameDataManager at each call and not copied, so a change there
    // alters the time left of a running timer at once.
    switch (type) {
        case T::MobilizationCoolTime: return GameDataManager::mobilizationOrderTickGap;
        case T::Airdrop: return GameDataManager::supplyLiftTickGap;
        case T::Enlist: return CurrentEnlistGap();
        case T::GoldLuckyBox: return GameDataManager::goldLuckyBoxTickGap;
        default: return 0.0;
    }
}
// clang-format on

double RewardTimerStore::GapSeconds(TimeType type) const {
    // GoldLuckyBoxClaim takes the whole branch and gets 0 from its default case.
    return Info(type).kind == K::Fractional ? FractionalGap(type)
                                            : static_cast<double>(WholeGap(type));
}

std::optional<double> RewardTimerStore::Stamp(TimeType type) const {
    // Whole seconds convert to double exactly up to 2^53, far beyond present-day stamps.
    if (const int64_t* whole = WholeStamp(type)) return static_cast<double>(*whole);
    if (const double* fractional = FractionalStamp(type)) return *fractional;
    return std::nullopt;
}

void RewardTimerStore::CheckFirstTimeData() {
    // The clock is read before the loop, so the timers seeded in one run share the same moment.
    const double now = NowFractional();
    const int64_t nowWhole = NowWhole();
    for (const RewardTimerInfo& info : kTimers) {
        // An existing key is left alone, so later launches keep their running timers. Testing the
        // kind first skips GoldLuckyBoxClaim, which has no key.
        if (info.kind == K::None || PlayerPrefs::HasKey(info.key)) continue;
        // Seed and kind must agree in kTimers: Ready writes a whole stamp, Running and EnlistReady
        // a fractional one, and the pointers are not checked. For example, Retry with its gap of
        // 180 s is stamped 180 s in the past and has 0 s left.
        switch (info.seed) {
            case S::Ready:
                *WholeStamp(info.type) = nowWhole - WholeGap(info.type);
                break;
            case S::Running:
                *FractionalStamp(info.type) = now;
                break;
            // The balance values are applied later at start-up, so this is
            // the first-launch gap of 10 s.
            case S::EnlistReady:
                *FractionalStamp(info.type) = now - GameDataManager::enlistTickGap;
                break;
            case S::None:
                break;
        }
        // Saved at once, so that LoadTimeData finds the key and the next launch does not seed the
        // timer again.
        SaveTimeData(info.type);
    }
}

void RewardTimerStore::LoadTimeData() {
    Debug::Log("------  LoadTimeData");
    const double now = NowFractional();
    const int64_t nowWhole = NowWhole();
    for (const RewardTimerInfo& info : kTimers) {
        // Whole timers need this test because the default handed to GetInt is narrowed to 32 bits;
        // with the key missing, the stamp takes the 64-bit time instead.
        const bool stored = PlayerPrefs::HasKey(info.key);
        if (info.kind == K::Whole) {
            *WholeStamp(info.type) =
                stored ? PlayerPrefs::GetInt(info.key, NarrowToStored(nowWhole)) : nowWhole;
        } else if (info.kind == K::Fractional) {
            *FractionalStamp(info.type) = PlayerPrefs::GetDouble(info.key, now);
        }
    }
}

void RewardTimerStore::SaveTimeData(TimeType type) {
    const RewardTimerInfo& info = Info(type);
    if (info.kind == K::Whole) {
        PlayerPrefs::SetInt(info.key, NarrowToStored(*WholeStamp(type)));
    } else if (info.kind == K::Fractional) {
        PlayerPrefs::SetDouble(info.key, *FractionalStamp(type));
    }
}

// Restarts the timer in memory only; SaveTimeData has to follow if the new stamp is to outlast the
// session. At most one of the two pointers is set, and neither for GoldLuckyBoxClaim.
void RewardTimerStore::StampNow(TimeType type) {
    if (int64_t* whole = WholeStamp(type)) *whole = NowWhole();
    if (double* fractional = FractionalStamp(type)) *fractional = NowFractional();
}

int RewardTimerStore::GetRemainTimeSec(TimeType type) const {
    const RewardTimerInfo& info = Info(type);
    // This method and GetRemainTimeSecFloat hand over to each other by kind. Each computes the
    // kind the other passes on, so the calls end after one step. Truncation makes 0.9 s left read
    // as 0 here.
    if (info.kind == K::Fractional)
        return NarrowSeconds(static_cast<int64_t>(GetRemainTimeSecFloat(type)));
    // Must come before the stamp is read, since WholeStamp returns null for this kind.
    if (info.kind == K::None) return 0;
    // The elapsed span's whole seconds, truncated: 0.9 s after the stamp
    // still shows the full gap.
    const auto elapsed =
        static_cast<int64_t>(std::trunc(NowFractional() - static_cast<double>(*WholeStamp(type))));
    // With a gap of 180 and a stamp of 1000, the time 1100.7 gives 100 s elapsed and 80 left; at
    // 1180.2 the result is 0.
    return NarrowSeconds(static_cast<int64_t>(WholeGap(type)) - elapsed);
}

float RewardTimerStore::GetRemainTimeSecFloat(TimeType type) const {
    const RewardTimerInfo& info = Info(type);
    if (info.kind != K::Fractional) return static_cast<float>(GetRemainTimeSec(type));
    // The enlist gap is read now, so the time left shrinks at once when a
    // mobilization order starts.
    const double left = FractionalGap(type) - (NowFractional() - *FractionalStamp(type));
    // Narrowed to float only after the subtraction: near 1.7 billion, neighbouring floats lie 128
    // s apart, so a stamp held as a float would be useless.
    return static_cast<float>(std::max(0.0, left));
}

void RewardTimerStore::SaveEnlistTimeAfterIncreaseEnlistCount() {
    // Moves the stamp by one gap instead of to the present, so surplus time counts towards the
    // next charge. With a gap of 10, a stamp of 100 and the time 125, two calls bring the stamp to
    // 120 and leave 5 s to wait.
    lastEnlistTick += CurrentEnlistGap();
    SaveTimeData(T::Enlist);
}

void RewardTimerStore::SetMobilizationOrderActiveGapTime() {
    // Until this runs, the default of 30 s applies. The stamp stays as it is, so an order already
    // running is measured against the new length straight away.
    mobilizationOrderActiveGapTime = SpecDataManager::GetMobilizationOrderActiveGapTime();
}

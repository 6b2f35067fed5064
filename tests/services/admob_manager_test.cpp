/*
 * Checks how reward timers are seeded, stamped, saved and counted down against a virtual clock. A
 * test launches a recording AdmobManager in a harness scene, moves the clock with SetUtc, Step or
 * Advance, and compares up to three views of a timer: the field in memory, the entry in
 * PlayerPrefs and the remaining time. StartTimeData is the main path: it stamps the field, runs
 * the GrantTimeReward hook, then saves. Whatever should look like an earlier session has to be in
 * PlayerPrefs before Launch, because the launch fills in what is missing. GameDataManager's static
 * fields feed the enlist and mobilization gaps.
 */
#include "services/admob_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/reward_timers.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"

namespace {

using T = TimeType;
using G = GameDataManager;

// The fraction tells the two kinds of stamp apart: a whole stamp of this moment is 1767225600, a
// fractional one keeps the .75. Three quarters is exact in binary, so the tests can compare such
// doubles with EXPECT_EQ.
constexpr double kFirstLaunch = 1767225600.75;  // 2026-01-01 00:00:00.75 UTC

// How a timer is persisted: as an integer of whole seconds, as a double with its fraction, or not
// at all.
enum class Stored { Whole, Fractional, None };

// One expected timer. With Stored::None the key is null, so a test must look at stored before it
// hands key to PlayerPrefs.
struct TimerRow {
    T type;
    const char* key;
    Stored stored;
    double gap;  // at the first launch
};

// The stored form of the 33 timers, as the lobby, battle and services rely on it.
const TimerRow kTimers[] = {
    {T::DoubleGoldReward, "DoubleTick", Stored::Whole, 600},
    {T::RemoveAdsReward, "LastRemoveAdsRewardTick", Stored::Whole, 3600},
    {T::Rating, "LastRatingTick", Stored::Whole, 432000},
    {T::JewelReward, "LastJewelRewardTick", Stored::Whole, 1800},
    {T::Retry, "LastRetryTick", Stored::Whole, 180},
    {T::Boss1, "LastBoss1", Stored::Whole, 600},
    {T::Boss2, "LastBoss2", Stored::Whole, 900},
    {T::Boss3, "LastBoss3", Stored::Whole, 1200},
    {T::Boss4, "LastBoss4", Stored::Whole, 1500},
    {T::Boss5, "LastBoss5", Stored::Whole, 1800},
    {T::Boss6, "LastBoss6", Stored::Whole, 1800},
    {T::Boss7, "LastBoss7", Stored::Whole, 1800},
    {T::Boss8, "LastBoss8", Stored::Whole, 1800},
    {T::Boss9, "LastBoss9", Stored::Whole, 1800},
    {T::Boss10, "LastBoss10", Stored::Whole, 2100},
    {T::Boss11, "LastBoss11", Stored::Whole, 2100},
    {T::Boss12, "LastBoss12", Stored::Whole, 2100},
    {T::MobilizationOrderActive, "MobilizationOrderActiveTick", Stored::Whole, 30},
    {T::MobilizationReward, "MobilizationRewardTick", Stored::Whole, 600},
    {T::DisableCloudLoad, "DisableCloudLoadTick", Stored::Whole, 1800},
    {T::Boss13, "LastBoss13", Stored::Whole, 2100},
    {T::Boss14, "LastBoss14", Stored::Whole, 2100},
    {T::Boss15, "LastBoss15", Stored::Whole, 2100},
    {T::Boss16, "LastBoss16", Stored::Whole, 2100},
    {T::Boss17, "LastBoss17", Stored::Whole, 2100},
    {T::Boss18, "LastBoss18", Stored::Whole, 2100},
    {T::JewelDungeon, "LastJewelDungeon", Stored::Whole, 1200},
    {T::MobilizationCoolTime, "KEY_MobilizationCoolTime", Stored::Fractional, 1800},
    {T::Airdrop, "KEY_Airdrop", Stored::Fractional, 300},
    {T::Enlist, "KEY_Enlist", Stored::Fractional, 10},
    {T::Ftx, "KEY_Ftx", Stored::Whole, 600},
    {T::GoldLuckyBox, "KEY_GoldLuckyBox", Stored::Fractional, 10800},
    {T::GoldLuckyBoxClaim, nullptr, Stored::None, 0},
};

// Records the grant step and what was stored when it ran.
class RecordingAdmob : public AdmobManager {
  public:
    // A snapshot taken inside the grant. stampAtGrant is the value in memory at that moment and is
    // empty for a timer without a stamp; savedBeforeGrant tells whether PlayerPrefs already held
    // the same value.
    struct Call {
        T type;
        bool savedBeforeGrant;
        std::optional<double> stampAtGrant;
    };
    std::vector<Call> grants;
    std::vector<T> after;

  protected:
    // Compares the stored entry with the stamp in memory, reading the entry by the timer's kind
    // because integers and doubles are stored apart. The default of -1 makes a missing entry count
    // as not saved. The empty key is tested first, so the stamp of a timer that has none is not
    // dereferenced.
    void GrantTimeReward(T type) override {
        const RewardTimerInfo& info = Info(type);
        const bool saved =
            info.key.empty()
                ? false
                : (info.kind == TimerStampKind::Whole
                       ? PlayerPrefs::GetInt(info.key, -1) == static_cast<int>(*Stamp(type))
                       : PlayerPrefs::GetDouble(info.key, -1) == *Stamp(type));
        grants.push_back({type, saved, Stamp(type)});
    }
    void AfterStartTimeData(T type) override { after.push_back(type); }
};

class RewardTimersTest : public ::testing::Test {
  protected:
    // The scene owns the component, so the reference is good only while the harness lives. Loading
    // and seeding happen within AddComponent: tests read stamps right after this call, without
    // stepping a frame.
    RecordingAdmob& Launch() {
        return h.scene().CreateGameObject("AdmobManager").AddComponent<RecordingAdmob>();
    }

    Harness h{kFirstLaunch};
};

}  // namespace

TEST_F(RewardTimersTest, FirstLaunchSeedsEveryStoredTimer) {
    RecordingAdmob& admob = Launch();
    EXPECT_EQ(AdmobManager::Instance(), &admob);
    const int64_t nowWhole = 1767225600;
    for (const TimerRow& row : kTimers) {
        SCOPED_TRACE(std::string(ToString(row.type)));
        EXPECT_DOUBLE_EQ(admob.GapSeconds(row.type), row.gap);
        if (row.stored == Stored::Whole) {
            // Ready at once: stamped one gap before the launch.
            EXPECT_EQ(PlayerPrefs::GetInt(row.key, -1), nowWhole - static_cast<int64_t>(row.gap));
            EXPECT_EQ(admob.GetRemainTimeSec(row.type), 0);
        } else if (row.stored == Stored::Fractional) {
            // Enlist is the one fractional timer seeded a gap back, at 1767225590.75, so its first
            // charge is ready. The other fractional timers are stamped with the launch time
            // itself.
            const double expected = row.type == T::Enlist ? kFirstLaunch - 10.0 : kFirstLaunch;
            EXPECT_EQ(PlayerPrefs::GetDouble(row.key, -1), expected);
            EXPECT_EQ(admob.Stamp(row.type), expected);
            // The enlist charge is due at once; the others wait their whole gap.
            EXPECT_FLOAT_EQ(admob.GetRemainTimeSecFloat(row.type),
                            row.type == T::Enlist ? 0.0f : static_cast<float>(row.gap));
        } else {
            EXPECT_FALSE(admob.Stamp(row.type).has_value());
            EXPECT_EQ(admob.GetRemainTimeSec(row.type), 0);
        }
    }
    // One entry for each of the 33 timers except GoldLuckyBoxClaim, which has no key. A timer
    // saved under a second key would raise the count.
    EXPECT_EQ(PlayerPrefs::Current().size(), 32u);
    EXPECT_TRUE(h.LogContains("------  LoadTimeData"));
}

TEST_F(RewardTimersTest, StoredStampsAreKeptAndMissingOnesReadAsNow) {
    // Both entries have to exist before Launch, otherwise seeding would write its own values. They
    // lie 600.75 s and 100.25 s before the launch.
    PlayerPrefs::SetInt("LastBoss3", 1767225000);
    PlayerPrefs::SetDouble("KEY_Airdrop", 1767225500.5);
    RecordingAdmob& admob = Launch();
    EXPECT_EQ(PlayerPrefs::GetInt("LastBoss3"), 1767225000)
        << "seeding leaves a stored stamp alone";
    EXPECT_EQ(admob.lastBoss3Tick, 1767225000);
    // The elapsed 600.75 s count as 600 for a whole timer, which leaves 600 of 1200. The
    // fractional airdrop below keeps its quarter second: 300 - 100.25 = 199.75.
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss3), 1200 - 600);
    EXPECT_EQ(admob.lastAirDropTick, 1767225500.5);
    EXPECT_FLOAT_EQ(admob.GetRemainTimeSecFloat(T::Airdrop), 300.0f - 100.25f);

    // Without the seeding, a missing key reads as the present moment.
    RewardTimerStore bare;
    // Launch has already seeded every key, so the two keys are deleted and the store is loaded
    // again. Only this second load meets missing entries; it fills the whole timer with 1767225600
    // and the fractional one with the full 1767225600.75.
    bare.LoadTimeData();
    PlayerPrefs::DeleteKey("DoubleTick");
    PlayerPrefs::DeleteKey("KEY_GoldLuckyBox");
    bare.LoadTimeData();
    EXPECT_EQ(bare.lastDoubleTick, 1767225600);
    EXPECT_EQ(bare.GetRemainTimeSec(T::DoubleGoldReward), 600);
    EXPECT_EQ(bare.lastGoldLuckyBoxTick, kFirstLaunch);
}

TEST_F(RewardTimersTest, StampsAreWholeOrFractionalAsStored) {
    RecordingAdmob& admob = Launch();
    h.SetUtc(1767230000.625);
    admob.StartTimeData(T::Retry);
    admob.StartTimeData(T::Airdrop);
    admob.StartTimeData(T::GoldLuckyBox);
    EXPECT_EQ(admob.lastRetryTick, 1767230000);
    EXPECT_EQ(PlayerPrefs::GetInt("LastRetryTick", -1), 1767230000);
    EXPECT_EQ(PlayerPrefs::GetDouble("LastRetryTick", -1), -1)
        << "whole stamps are 32-bit integers";
    EXPECT_EQ(admob.lastAirDropTick, 1767230000.625);
    EXPECT_EQ(PlayerPrefs::GetDouble("KEY_Airdrop", -1), 1767230000.625);
    EXPECT_EQ(PlayerPrefs::GetInt("KEY_Airdrop", -1), -1) << "fractional stamps are doubles";
    EXPECT_EQ(PlayerPrefs::GetDouble("KEY_GoldLuckyBox", -1), 1767230000.625);

    // The grant runs between the stamp and its save; the claim has no stamp.
    const size_t keys = PlayerPrefs::Current().size();
    // The claim goes through the same grant and after steps as the other timers but leaves the
    // number of stored keys unchanged. It is the fourth grant, after Retry, Airdrop and
    // GoldLuckyBox.
    admob.StartTimeData(T::GoldLuckyBoxClaim);
    EXPECT_EQ(PlayerPrefs::Current().size(), keys);
    ASSERT_EQ(admob.grants.size(), 4u);
    EXPECT_EQ(admob.grants[0].type, T::Retry);
    // The new stamp is already in memory while the grant runs, but PlayerPrefs still holds the one
    // seeded at launch. A grant that reads the timer therefore sees it as restarted.
    EXPECT_EQ(admob.grants[0].stampAtGrant, 1767230000.0);
    EXPECT_FALSE(admob.grants[0].savedBeforeGrant);
    EXPECT_FALSE(admob.grants[1].savedBeforeGrant);
    EXPECT_EQ(admob.grants[3].type, T::GoldLuckyBoxClaim);
    EXPECT_EQ(admob.after,
              (std::vector<T>{T::Retry, T::Airdrop, T::GoldLuckyBox, T::GoldLuckyBoxClaim}));
}

TEST_F(RewardTimersTest, BossTimerCountsDownAtTheWholeSecond) {
    RecordingAdmob& admob = Launch();
    h.SetUtc(1767230000.5);
    admob.StartTimeData(*RewardTimerStore::BossTimer(13));
    EXPECT_EQ(admob.lastBoss13Tick, 1767230000);
    EXPECT_EQ(PlayerPrefs::GetInt("LastBoss13", -1), 1767230000);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 2100);
    // Elapsed seconds are truncated: the count drops when the clock reaches
    // the next whole second after the stamp, not a second after the start.
    h.SetUtc(1767230000.999);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 2100);
    h.SetUtc(1767230001.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 2099);
    h.SetUtc(1767230001.999);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 2099);
    h.SetUtc(1767230002.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 2098);

    // Over frames of the virtual clock.
    h.SetUtc(1767230002.5);
    // The 61 frames of these two steps bring the clock to about 3.5 s after the stamp, so 3 s
    // count and 2097 remain. Advancing 2096 s gives about 2099.5 s and leaves 1; one more second
    // passes the gap of 2100.
    h.Step(30);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 2098);
    h.Step(31);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 2097);
    h.Advance(2096.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 1);
    h.Advance(1.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 0);
    h.Advance(10.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Boss13), 0) << "never below 0";
}

TEST_F(RewardTimersTest, WholeTimerOneSecondAfterItsStamp) {
    RecordingAdmob& admob = Launch();
    h.SetUtc(1767230000.0);
    admob.StartTimeData(T::DoubleGoldReward);
    h.SetUtc(1767230001.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::DoubleGoldReward), 599);
}

TEST_F(RewardTimersTest, BossNumbersMapToTheirTimers) {
    RecordingAdmob& admob = Launch();
    for (int k = 1; k <= 18; ++k) {
        const std::optional<T> timer = RewardTimerStore::BossTimer(k);
        ASSERT_TRUE(timer.has_value()) << k;
        // The boss values are not contiguous: 1 to 12 map to 5 to 16, while 13 to 18 map to 20 to
        // 25. The values 17 to 19 belong to other timers, so a plain offset from the boss number
        // would go wrong from boss 13 on.
        EXPECT_EQ(static_cast<int>(*timer), k <= 12 ? 4 + k : 7 + k) << k;
        // A different second for each boss makes a stamp saved under another boss's key show up as
        // a wrong value.
        h.SetUtc(1767300000.0 + k);
        admob.StartTimeData(*timer);
        EXPECT_EQ(PlayerPrefs::GetInt("LastBoss" + std::to_string(k), -1), 1767300000 + k) << k;
    }
    for (int k : {-1, 0, 19, 1000001})
        EXPECT_FALSE(RewardTimerStore::BossTimer(k).has_value()) << k;
}

TEST_F(RewardTimersTest, EnlistStampMovesByTheGapInForce) {
    RecordingAdmob& admob = Launch();
    G::enlistTickGap = 8.0f;
    // The stamp is set about 600 s before the clock to show that saving adds one gap to the old
    // stamp instead of taking the present time: 1767225000.5 + 8 = 1767225008.5. Time already
    // waited beyond one gap thus counts towards the next charge.
    admob.lastEnlistTick = 1767225000.5;
    admob.SaveEnlistTimeAfterIncreaseEnlistCount();
    EXPECT_DOUBLE_EQ(admob.lastEnlistTick, 1767225008.5);
    EXPECT_DOUBLE_EQ(PlayerPrefs::GetDouble("KEY_Enlist", -1), 1767225008.5);

    G::isMobilizationOrder = true;
    admob.SaveEnlistTimeAfterIncreaseEnlistCount();
    // While the order is active the gap is 0.2 s, so the stamp moves from .5 to .7 and the 8 s
    // setting plays no part. 0.2 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(admob.lastEnlistTick, 1767225008.7, 1e-6);
    EXPECT_NEAR(PlayerPrefs::GetDouble("KEY_Enlist", -1), 1767225008.7, 1e-6);

    // The gap is read at each question: an order that starts shortens the wait at once.
    G::isMobilizationOrder = false;
    admob.StartTimeData(T::Enlist);
    EXPECT_FLOAT_EQ(admob.GetRemainTimeSecFloat(T::Enlist), 8.0f);
    G::isMobilizationOrder = true;
    EXPECT_NEAR(admob.GetRemainTimeSecFloat(T::Enlist), 0.2f, 1e-4);
}

TEST_F(RewardTimersTest, MobilizationOrderRefillsFiveChargesASecond) {
    RecordingAdmob& admob = Launch();
    // The enlist button's per-frame step over 1.1 s, from a charge just spent.
    auto run = [&](bool order) {
        G::isMobilizationOrder = order;
        G::maxEnlistCount = 50;
        G::enlistCount = 0;
        admob.StartTimeData(T::Enlist);
        for (int frame = 0; frame < 66; ++frame) {
            h.Step(1);
            // The exact comparison with zero works because a timer that is due reads as 0 and not
            // as a negative rest. The stamp moves on before the count rises, as one charge uses up
            // one gap.
            if (G::enlistCount < G::maxEnlistCount &&
                admob.GetRemainTimeSecFloat(T::Enlist) == 0.0f) {
                admob.SaveEnlistTimeAfterIncreaseEnlistCount();
                ++G::enlistCount;
            }
        }
        return G::enlistCount;
    };
    EXPECT_EQ(run(true), 5);
    EXPECT_EQ(run(false), 0);  // 10 s a charge
}

TEST_F(RewardTimersTest, AClockSetBackLeavesMoreThanTheGap) {
    RecordingAdmob& admob = Launch();
    admob.StartTimeData(T::Retry);
    // Truncating the launch time makes the difference an even 100 s: Retry was stamped at
    // 1767225600 and the clock now shows 1767225500. The negative elapsed time is not clamped, so
    // it adds to the gap.
    h.SetUtc(std::trunc(kFirstLaunch) - 100.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Retry), 180 + 100);
    // Airdrop is stamped at the clock already set back, 1767225500. Going back another 50 s gives
    // 300 + 50 = 350.
    admob.StartTimeData(T::Airdrop);
    h.SetUtc(std::trunc(kFirstLaunch) - 150.0);
    EXPECT_FLOAT_EQ(admob.GetRemainTimeSecFloat(T::Airdrop), 350.0f);
}

TEST_F(RewardTimersTest, StampsPast2038AreComputedIn64Bits) {
    RecordingAdmob& admob = Launch();
    const double later = 2147483648.0 + 50.0;  // past the 32-bit seconds
    h.SetUtc(later);
    admob.StartTimeData(T::Retry);
    // 2147483698 is above the largest signed 32-bit value, 2147483647. A field of that width could
    // not hold it, and the remaining times below would be far off.
    EXPECT_EQ(admob.lastRetryTick, 2147483698);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Retry), 180);
    h.SetUtc(later + 10.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::Retry), 170);
    admob.StartTimeData(T::Airdrop);
    EXPECT_EQ(PlayerPrefs::GetDouble("KEY_Airdrop"), later + 10.0);
}

TEST_F(RewardTimersTest, MobilizationOrderDurationComesFromTheBalanceTables) {
    RecordingAdmob& admob = Launch();
    EXPECT_EQ(admob.mobilizationOrderActiveGapTime, 30);
    G::upgradeLevels[UpgradeLevelType::MobilizationOrderLevel] = 3;
    admob.SetMobilizationOrderActiveGapTime();
    // The expected value comes from the tables instead of a literal, so a change of balance does
    // not break the test. The call before it is what brings the manager's gap up to the new level.
    EXPECT_EQ(admob.mobilizationOrderActiveGapTime,
              SpecDataManager::GetMobilizationOrderActiveGapTime());
    admob.StartTimeData(T::MobilizationOrderActive);
    // The stamp is the whole second 1767225600, so at 1767225601 one second counts although the
    // clock moved only 0.25 s from the launch.
    h.SetUtc(std::trunc(kFirstLaunch) + 1.0);
    EXPECT_EQ(admob.GetRemainTimeSec(T::MobilizationOrderActive),
              admob.mobilizationOrderActiveGapTime - 1);
}

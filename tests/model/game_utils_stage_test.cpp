/*
 * Pins the rules of GameUtils at their edges: stage arithmetic, boss rewards, opening conditions,
 * number and time texts, ad pacing, and small string and list helpers. Most tests walk a table of
 * cases and print the failing input after the expectation. Functions that take no argument read
 * static game state, the clock, the screen or the stored preferences, so a test sets these just
 * before the call. What one case writes stays in place for the next, which is why loops overwrite
 * the state they depend on.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "model/game_utils.h"
#include "model_test_support.h"

using G = GameDataManager;
using GameUtilsStageTest = ModelTest;

// The cases fit ten stages to an episode, with both numbers counted from 1. Stage 10 still closes
// episode 1 at position 10, and stage 11 opens episode 2 at position 1, so a plain stage / 10
// would be off at each tenth stage.
TEST_F(GameUtilsStageTest, EpisodeAndPositionInEpisode) {
    struct Case {
        int stage, episode, position;
    };
    const Case cases[] = {{1, 1, 1},   {9, 1, 9},       {10, 1, 10},    {11, 2, 1},
                          {20, 2, 10}, {1080, 108, 10}, {9990, 999, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtils::GetEpisode(c.stage), c.episode) << c.stage;
        EXPECT_EQ(GameUtils::GetStageInEpisode(c.stage), c.position) << c.stage;
    }
    // These two take the frontier from G::stage instead of an argument: (135 - 1) / 10 + 1 = 14.
    G::stage = 135;
    EXPECT_EQ(GameUtils::GetHighestEpisode(), 14);
    EXPECT_EQ(GameUtils::GetQuestConditionEpisode(), 14);
    EXPECT_EQ(GameUtils::GetEndlessMaxStage(), 9990);
}

TEST_F(GameUtilsStageTest, ThemesRepeatEvery1080Stages) {
    struct Case {
        int stage, theme;
    };
    // Six themes last 180 stages each, so both sides of each change are listed. Stage 9990 checks
    // a late cycle: 9989 % 1080 = 269, and 269 / 180 + 1 = 2. Zero and negative stages must fall
    // back to theme 1 instead of producing an index below it.
    const Case cases[] = {{1, 1},    {180, 1},  {181, 2},  {360, 2},  {361, 3},
                          {540, 3},  {541, 4},  {720, 4},  {721, 5},  {900, 5},
                          {901, 6},  {1080, 6}, {1081, 1}, {1260, 1}, {1261, 2},
                          {2160, 6}, {2161, 1}, {9990, 2}, {0, 1},    {-5000, 1}};
    for (const auto& c : cases) EXPECT_EQ(GameUtils::GetThemeIndex(c.stage), c.theme) << c.stage;
}

TEST_F(GameUtilsStageTest, BossStagesAndTypes) {
    struct Case {
        int current;
        bool boss;
        int bossStage;
    };
    // A boss fight is held in currentStage as 1000000 plus the boss number, so 1000018 means boss
    // 18. Exactly 1000000 is still an ordinary stage and comes back unchanged.
    const Case cases[] = {
        {55, false, 55}, {1000000, false, 1000000}, {1000001, true, 1}, {1000018, true, 18}};
    for (const auto& c : cases) {
        G::currentStage = c.current;
        EXPECT_EQ(GameUtils::IsBossStage(), c.boss) << c.current;
        EXPECT_EQ(GameUtils::GetBossStage(), c.bossStage) << c.current;
    }
    // Boss types run from 24 to 41, both included. The first element spells out std::pair so that
    // the list's element type can be deduced; the bare braces after it take that type.
    for (auto [type, boss] :
         {std::pair{23, false}, {24, true}, {33, true}, {41, true}, {42, false}, {0, false}}) {
        EXPECT_EQ(GameUtils::IsBossType(type), boss) << type;
    }
}

TEST_F(GameUtilsStageTest, BossOpenIndexAndUnlockStage) {
    struct Case {
        int frontier, openIndex;
    };
    // A further boss opens every 60 stages, at the first stage of the block: (60 - 1) / 60 = 0,
    // but (61 - 1) / 60 = 1. The index stops at 18, one past the last boss index 17, so stage 9990
    // gives no more than 1081 does.
    const Case cases[] = {{1, 0},     {60, 0},    {61, 1},    {120, 1},   {121, 2}, {1020, 16},
                          {1021, 17}, {1080, 17}, {1081, 18}, {9990, 18}, {0, 0}};
    for (const auto& c : cases) {
        G::stage = c.frontier;
        EXPECT_EQ(GameUtils::GetBossOpenIndex(), c.openIndex) << c.frontier;
    }
    // The result is an episode, not a stage, and fits 6 * index + 1. For boss 17 that is episode
    // 103, whose first stage is 1021, the same frontier at which the open index above becomes 17.
    EXPECT_EQ(GameUtils::GetBossUnlockStage(0), 1);
    EXPECT_EQ(GameUtils::GetBossUnlockStage(1), 7);
    EXPECT_EQ(GameUtils::GetBossUnlockStage(17), 103);
}

TEST_F(GameUtilsStageTest, BossRewardsByClearFlagAndOpenIndex) {
    struct Case {
        int frontier;
        std::vector<int> cleared;
        int index, reward;
    };
    // An uncleared boss pays 70 + 10 * index whatever the frontier, so boss 17 pays 240. A cleared
    // one pays by its distance below the open index o: 10 at distance 0 or 1, 5 at 2 or 3, and 1
    // from 4 on. With o = 18, boss 15 is at distance 3 and pays 5, while boss 14 is at 4 and pays
    // 1.
    const Case cases[] = {
        {1, {}, 0, 70},
        {1, {}, 17, 240},
        {1081, {14, 15, 17}, 17, 10},  // o = 18: only boss 17 is in the top band
        {1081, {14, 15, 17}, 15, 5},
        {1081, {14, 15, 17}, 14, 1},
        {1081, {14, 15, 17}, 16, 230},     // not cleared yet
        {301, {0, 1, 2, 3, 4, 5}, 5, 10},  // o = 5
        {301, {0, 1, 2, 3, 4, 5}, 4, 10},
        {301, {0, 1, 2, 3, 4, 5}, 3, 5},
        {301, {0, 1, 2, 3, 4, 5}, 2, 5},
        {301, {0, 1, 2, 3, 4, 5}, 1, 1},
        {301, {0, 1, 2, 3, 4, 5}, 0, 1},
        {1, {0}, 0, 10},  // o = 0
        {1, {}, 18, 0},   // no such boss
        {1, {}, -1, 0},
    };
    for (const auto& c : cases) {
        // The flags are static and would carry over from the previous case, turning a first-clear
        // reward into a repeat one.
        G::bossClearFlags.fill(false);
        for (int i : c.cleared) G::bossClearFlags[static_cast<size_t>(i)] = true;
        G::stage = c.frontier;
        EXPECT_EQ(GameUtils::GetBossReward(c.index), c.reward) << c.frontier << " boss " << c.index;
        EXPECT_EQ(GameUtils::GetReputationReward(c.index), c.reward)
            << c.frontier << " boss " << c.index;
    }
    // The last two table rows asked for bosses outside the range. They must answer 0 and not index
    // the flag array; for 18 the log line is checked as well.
    EXPECT_TRUE(Logged("boss index 18 is outside 0 to 17"));
    EXPECT_FALSE(GameUtils::IsBossClear(18));
    EXPECT_FALSE(GameUtils::IsBossClear(-1));
}

// The floor is the sum of the first-clear rewards of the cleared bosses, here 70 + 90 = 160. It
// only lifts: 100 becomes 160, while 500 stays as it is.
TEST_F(GameUtilsStageTest, ReputationIsRaisedToTheClearedBossesFloor) {
    G::bossClearFlags[0] = true;  // 70
    G::bossClearFlags[2] = true;  // 90
    G::reputation = 100;
    GameUtils::SetReputationAsMinimum();
    EXPECT_EQ(G::reputation, 160);
    G::reputation = 500;
    GameUtils::SetReputationAsMinimum();
    EXPECT_EQ(G::reputation, 500);
    G::bossClearFlags.fill(true);
    G::reputation = 0;
    GameUtils::SetReputationAsMinimum();
    // All 18 bosses together: 18 * 70 = 1260 plus 10 * (0 + 1 + ... + 17) = 1530, which makes
    // 2790.
    EXPECT_EQ(G::reputation, 18 * 70 + 10 * (17 * 18 / 2));
}

TEST_F(GameUtilsStageTest, MedalOpenConditions) {
    // Medals 0 and 1 have no condition. An index outside 0 to 9 also answers 0, so a caller cannot
    // tell a bad index from an open medal by this value.
    const int expected[] = {0, 0, 50, 100, 500, 1000, 5000, 10000, 15000, 20000};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GameUtils::GetMedalOpenCondition(i), expected[i]) << i;
    EXPECT_EQ(GameUtils::GetMedalOpenCondition(10), 0);
    EXPECT_EQ(GameUtils::GetMedalOpenCondition(-1), 0);
}

TEST_F(GameUtilsStageTest, OperationsOpenStrictlyAboveTheirStage) {
    struct Case {
        int frontier;
        bool jewel, ftx, gold, honor, killing;
    };
    // The thresholds are 30, 60, 90, 120 and 150. Each is tested on the stage itself, where the
    // operation is still closed, and one stage later, where it opens.
    const Case cases[] = {
        {30, false, false, false, false, false}, {31, true, false, false, false, false},
        {60, true, false, false, false, false},  {61, true, true, false, false, false},
        {90, true, true, false, false, false},   {91, true, true, true, false, false},
        {120, true, true, true, false, false},   {121, true, true, true, true, false},
        {150, true, true, true, true, false},    {151, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        G::stage = c.frontier;
        EXPECT_EQ(GameUtils::CheckJewelDungeonOpenCondition(), c.jewel) << c.frontier;
        EXPECT_EQ(GameUtils::CheckFtxOpenCondition(), c.ftx) << c.frontier;
        EXPECT_EQ(GameUtils::CheckGoldSupplyOperationOpenCondition(), c.gold) << c.frontier;
        EXPECT_EQ(GameUtils::CheckBattleOfHonorOpenCondition(), c.honor) << c.frontier;
        EXPECT_EQ(GameUtils::CheckKillingFieldOpenCondition(), c.killing) << c.frontier;
    }
}

TEST_F(GameUtilsStageTest, NumberTexts) {
    EXPECT_EQ(GameUtils::FormatComma(int64_t{0}), "0");
    EXPECT_EQ(GameUtils::FormatComma(int64_t{12345}), "12,345");
    EXPECT_EQ(GameUtils::FormatComma(int64_t{9000000000}), "9,000,000,000");
    EXPECT_EQ(GameUtils::FormatComma(int32_t{999}), "999");
    EXPECT_EQ(GameUtils::FormatComma(int32_t{1000}), "1,000");
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int. Its magnitude has no positive 32-bit counterpart, so negating it in 32 bits before
    // grouping the digits would overflow.
    EXPECT_EQ(GameUtils::FormatComma(int32_t{-2147483647 - 1}), "-2,147,483,648");
    EXPECT_EQ(GameUtils::FormatComma(5), "5");
}

TEST_F(GameUtilsStageTest, TimeTexts) {
    struct Case {
        int32_t sec;
        const char *ms, *hms, *dhms;
    };
    // The three formats treat large spans differently. M:S never carries into hours, so 3725
    // seconds read 62:05. H:M:S wraps after a day, and D:H:M:S keeps the days in front without
    // padding them. The last row is the largest int32_t: 24855 days and 11647 seconds, which are
    // 3:14:07.
    const Case cases[] = {
        {0, "00:00", "0:00:00", "0:00:00:00"},
        {5, "00:05", "0:00:05", "0:00:00:05"},
        {59, "00:59", "0:00:59", "0:00:00:59"},
        {60, "01:00", "0:01:00", "0:00:01:00"},
        {3599, "59:59", "0:59:59", "0:00:59:59"},
        {3725, "62:05", "1:02:05", "0:01:02:05"},
        {36000, "600:00", "10:00:00", "0:10:00:00"},
        {86399, "1439:59", "23:59:59", "0:23:59:59"},
        {86400, "1440:00", "0:00:00", "1:00:00:00"},  // whole days are dropped from H:MM:SS
        {90061, "1501:01", "1:01:01", "1:01:01:01"},
        {864000, "14400:00", "0:00:00", "10:00:00:00"},
        {2147483647, "35791394:07", "3:14:07", "24855:03:14:07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtils::MakeTimeFormatMS(c.sec), c.ms) << c.sec;
        EXPECT_EQ(GameUtils::MakeTimeFormatHMS(c.sec), c.hms) << c.sec;
        EXPECT_EQ(GameUtils::MakeTimeFormatDHMS(c.sec), c.dhms) << c.sec;
    }
    // A negative span is a caller's slip: shown as zero and logged.
    EXPECT_EQ(GameUtils::MakeTimeFormatMS(-5), "00:00");
    EXPECT_EQ(GameUtils::MakeTimeFormatHMS(-5), "0:00:00");
    EXPECT_EQ(GameUtils::MakeTimeFormatDHMS(-5), "0:00:00:00");
    EXPECT_TRUE(Logged("negative span -5"));
}

TEST_F(GameUtilsStageTest, TimestampsCountWholeSecondsIn64Bits) {
    // The tick is local time: the fraction is dropped and the offset added, so .75 must not round
    // the second up.
    clock.SetUtc(1767225600.75);
    clock.SetUtcOffset(9 * 3600);
    EXPECT_EQ(GameUtils::GetNowTick(), 1767225600 + 9 * 3600);
    // Past 2038 the count no longer fits 32 bits and must not wrap.
    clock.SetUtc(2147483647.0 + 100.5);
    clock.SetUtcOffset(-3600);
    // The int64_t operand makes the whole sum 64-bit; in int, 2147483647 + 100 would overflow in
    // the expectation itself.
    EXPECT_EQ(GameUtils::GetNowTick(), int64_t{2147483647} + 100 - 3600);
    clock.SetUtcOffset(3600);
    EXPECT_EQ(GameUtils::GetNowTick(), int64_t{2147483647} + 100 + 3600);

    EXPECT_EQ(GameUtils::ConvertToTimestamp(1.9), 1);
    // The conversion truncates toward zero. Rounding down would give -1 here.
    EXPECT_EQ(GameUtils::ConvertToTimestamp(-0.5), 0);
    EXPECT_EQ(GameUtils::ConvertToTimestamp(4102444800.25), 4102444800LL);  // 2100-01-01
    EXPECT_DOUBLE_EQ(GameUtils::ConvertToTimestampDouble(12.25), 12.25);

    // The clock's offset is still 3600 here, yet the hour expected is the UTC one, so the
    // conversion must not apply the offset. The date is a leap day in a century year.
    const CalendarTime t = GameUtils::UnixTimeStampToDateTime(951827415.5);
    EXPECT_EQ(t.year, 2000);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 15);
    EXPECT_DOUBLE_EQ(t.fraction, 0.5);
}

TEST_F(GameUtilsStageTest, InterstitialPacingAtItsEdges) {
    const double start = 1767225600.0;
    clock.SetUtc(start);
    clock.SetUtcOffset(7200);  // the pacing stamp is local wall time
    const int64_t local = static_cast<int64_t>(start) + 7200;

    // No stamp yet: it counts as stamped now, and nothing is written.
    EXPECT_FALSE(GameUtils::CheckAdmobTime());
    EXPECT_FALSE(PlayerPrefs::HasKey(GameUtils::LAST_ADS_TICK));

    PlayerPrefs::SetInt(GameUtils::LAST_ADS_TICK, static_cast<int32_t>(local));
    // The gap must exceed 540 seconds: at exactly 540 the check refuses and leaves the stamp
    // alone, and at 541 it passes and moves the stamp forward.
    clock.SetUtc(start + 540);
    EXPECT_FALSE(GameUtils::CheckAdmobTime());
    EXPECT_EQ(PlayerPrefs::GetInt(GameUtils::LAST_ADS_TICK), local);
    clock.SetUtc(start + 541);
    EXPECT_TRUE(GameUtils::CheckAdmobTime());
    EXPECT_EQ(PlayerPrefs::GetInt(GameUtils::LAST_ADS_TICK), local + 541);
    EXPECT_FALSE(GameUtils::CheckAdmobTime());  // restamped by the passing test
    clock.SetUtc(start + 100);                  // clock set back: no ad
    EXPECT_FALSE(GameUtils::CheckAdmobTime());
}

TEST_F(GameUtilsStageTest, InterstitialPacingAcross2038) {
    // The stamp is stored in 32 bits; the seconds since 1970 pass 2^31 in 2038.
    const double before = 2147483647.0 - 100.0;
    clock.SetUtc(before);
    PlayerPrefs::SetInt(GameUtils::LAST_ADS_TICK,
                        static_cast<int32_t>(static_cast<int64_t>(before)));
    clock.SetUtc(before + 400);  // now past 2^31
    EXPECT_FALSE(GameUtils::CheckAdmobTime());
    // 600 seconds after the first stamp the check passes and restamps, now with a count too large
    // for a signed 32-bit value. The next two calls measure from that stamp: 300 seconds are
    // refused and 600 pass, so the gap must survive the wrap.
    clock.SetUtc(before + 600);
    EXPECT_TRUE(GameUtils::CheckAdmobTime());
    clock.SetUtc(before + 900);
    EXPECT_FALSE(GameUtils::CheckAdmobTime());
    clock.SetUtc(before + 1200);
    EXPECT_TRUE(GameUtils::CheckAdmobTime());
}

TEST_F(GameUtilsStageTest, ScreenRatio) {
    EXPECT_EQ(GameUtils::GetScreenRatio(), 1.0f);
    Screen::SetResolution(1080, 2340);
    // Compared exactly, so the expectation repeats the order of the float operations; regrouping
    // them could change the last bit. The ratio is the screen's width over height, relative to
    // 1080 by 1920: taller screens fall below 1 and wider ones rise above it.
    EXPECT_EQ(GameUtils::GetScreenRatio(), 1920.0f * 1080.0f / 2340.0f / 1080.0f);
    EXPECT_FLOAT_EQ(GameUtils::GetScreenRatio(), 0.82051283f);
    Screen::SetResolution(1440, 1920);
    EXPECT_FLOAT_EQ(GameUtils::GetScreenRatio(), 1.3333334f);
    EXPECT_FALSE(GameUtils::IsNotchScreen());
}

TEST_F(GameUtilsStageTest, CommaSplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(GameUtils::Convert_Str_Comma(""), V{""});
    // The parentheses around the vector keep its commas from being read as separators between
    // macro arguments.
    EXPECT_EQ(GameUtils::Convert_Str_Comma("0,0,1"), (V{"0", "0", "1"}));
    EXPECT_EQ(GameUtils::Convert_Str_Comma(",,"), (V{"", "", ""}));
    EXPECT_EQ(GameUtils::Convert_Str_Comma("a,"), (V{"a", ""}));
    EXPECT_EQ(GameUtils::Convert_Str_Comma("12"), V{"12"});
}

TEST_F(GameUtilsStageTest, BytesRoundTrip) {
    // The last two bytes are one UTF-8 character, so the sizes agree only if bytes are counted,
    // not characters, and no terminator is added.
    const std::string text = "head,12,\xC3\xA9";
    const std::vector<uint8_t> bytes = GameUtils::StringToByte(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(bytes[0], 'h');
    EXPECT_EQ(GameUtils::ByteToString(bytes), text);
}

TEST_F(GameUtilsStageTest, ReshuffleSwapsWithARandomLaterIndex) {
    std::vector<int> a = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Random::ResetForTests(99, 2);
    GameUtils::reshuffle(a);

    std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A second stream with the same seed replays the draws, so this pins their order and ranges as
    // well as the result. Step i swaps with an index from i up to 8; the upper bound 9 has to be
    // exclusive, or the swap would reach past the end.
    RandomStream replica(99);
    for (int i = 0; i < 9; ++i)
        std::swap(expected[static_cast<size_t>(i)],
                  expected[static_cast<size_t>(replica.Range(i, 9))]);
    EXPECT_EQ(a, expected);

    // Independent of the replay: whatever the order, no element may be lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Nothing to compare here; the call only has to return without touching an element.
    std::vector<int> empty;
    GameUtils::reshuffle(empty);
}

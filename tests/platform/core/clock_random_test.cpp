/*
 * Checks calendar conversion both ways, the installable clock and the seeded random streams.
 * Calendar cases turn fields into a stamp of seconds since 1970 and back; the way back takes a
 * double, so fractions of a second come through too. The installed clock and the Random streams
 * are shared by the whole process, so a test that touches them seeds them first or puts them back.
 */
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/random.h"

TEST(ClockTest, CalendarRoundTrip) {
    struct Case {
        // dow counts from 0 for Sunday: 1970-01-01, a Thursday, is 4.
        int y, mo, d, h, mi, s, dow;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 4},   {2000, 2, 29, 12, 30, 15, 2}, {2026, 12, 26, 5, 38, 0, 6},
        {2038, 1, 19, 3, 14, 8, 2}, {2100, 3, 1, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        int64_t t = Clock::FromCalendar(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // A quarter is exact in binary, and a double has bits to spare at this size, so the
        // fraction comes back unrounded.
        CalendarTime cal = Clock::ToCalendar(static_cast<double>(t) + 0.25);
        EXPECT_EQ(cal.year, c.y);
        EXPECT_EQ(cal.month, c.mo);
        EXPECT_EQ(cal.day, c.d);
        EXPECT_EQ(cal.hour, c.h);
        EXPECT_EQ(cal.minute, c.mi);
        EXPECT_EQ(cal.second, c.s);
        EXPECT_EQ(cal.dayOfWeek, c.dow);
        EXPECT_DOUBLE_EQ(cal.fraction, 0.25);
    }
    // Past 2038 the stamp no longer fits 32 bits; the calendar must not care.
    EXPECT_GT(Clock::FromCalendar(2038, 1, 19, 3, 14, 8), INT32_MAX);
}

TEST(ClockTest, CalendarMatchesKnownStampsAcrossLeapYearsAndTheRangeEnds) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t stamp;
        // dayOfYear counts from 1: 29 February is 31 + 29 = 60, and a leap year ends on 366.
        int dayOfYear, dayOfWeek;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0, 1, 4},
        {1969, 12, 31, 23, 59, 59, -1, 365, 3},
        {1972, 2, 29, 0, 0, 0, 68169600, 60, 2},      // leap
        {1900, 3, 1, 0, 0, 0, -2203891200, 60, 4},    // a century, not leap
        {2000, 2, 29, 0, 0, 0, 951782400, 60, 2},     // every 400 years, leap
        {2000, 12, 31, 0, 0, 0, 978220800, 366, 0},   //
        {2024, 12, 31, 0, 0, 0, 1735603200, 366, 2},  //
        {2038, 1, 19, 3, 14, 8, 2147483648, 19, 2},   // past 32 bits
        {2100, 3, 1, 0, 0, 0, 4107542400, 60, 1},     // a century, not leap
        {9999, 12, 31, 23, 59, 59, 253402300799, 365, 5},
        {1, 1, 1, 0, 0, 0, -62135596800, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(Clock::FromCalendar(c.y, c.mo, c.d, c.h, c.mi, c.s), c.stamp);
        const CalendarTime cal = Clock::ToCalendar(static_cast<double>(c.stamp));
        EXPECT_EQ(cal.year, c.y);
        EXPECT_EQ(cal.month, c.mo);
        EXPECT_EQ(cal.day, c.d);
        EXPECT_EQ(cal.hour, c.h);
        EXPECT_EQ(cal.minute, c.mi);
        EXPECT_EQ(cal.second, c.s);
        EXPECT_EQ(cal.dayOfYear, c.dayOfYear);
        EXPECT_EQ(cal.dayOfWeek, c.dayOfWeek);
        EXPECT_EQ(cal.fraction, 0.0);
    }
    // Half a second before 1970 is still the last second of 1969.
    const CalendarTime before = Clock::ToCalendar(-0.5);
    // The stamp has to be floored: -0.5 goes down to second -1 and leaves a fraction of 0.5.
    // Truncation would give second 0 of 1970.
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.second, 59);
    EXPECT_DOUBLE_EQ(before.fraction, 0.5);
    // Months and days past their range run on.
    EXPECT_EQ(Clock::FromCalendar(2025, 13, 1), Clock::FromCalendar(2026, 1, 1));
    EXPECT_EQ(Clock::FromCalendar(2026, 0, 1), Clock::FromCalendar(2025, 12, 1));
    // February 2026 has 28 days, so day 31 lies three days into March.
    EXPECT_EQ(Clock::FromCalendar(2026, 2, 31), Clock::FromCalendar(2026, 3, 3));
    EXPECT_EQ(Clock::FromCalendar(2024, 3, 0), Clock::FromCalendar(2024, 2, 29));
}

TEST(ClockTest, ManualClockLocalWallTimeCountsOffset) {
    ManualClock clock(1000.0, 9 * 3600);
    // 1000 + 32400 = 33400 seconds, which is 09:16:40 on the local calendar.
    EXPECT_DOUBLE_EQ(clock.LocalWallNow(), 1000.0 + 9 * 3600);
    EXPECT_EQ(clock.LocalCalendar().hour, 9);
    Clock::Install(&clock);
    EXPECT_DOUBLE_EQ(Clock::Get().UtcNow(), 1000.0);
    // The installed clock is a local, so it is taken out before it goes out of scope.
    Clock::Install(nullptr);
}

TEST(RandomTest, SeededStreamsRepeatAndStayInRange) {
    RandomStream a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 50);
        EXPECT_EQ(x, b.Range(0, 50));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 50);
        float f = a.Range(-1.0f, 1.0f);
        // The value is dropped, but b must draw as often as a or the next integers would not
        // match.
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(7, 3), 7);
}

TEST(RandomTest, GameplayAndCosmeticStreamsAreIndependent) {
    Random::ResetForTests(7, 8);
    int first = Random::Range(0, 1000000);
    Random::ResetForTests(7, 8);
    // If both streams shared one state, these ten draws would shift the gameplay draw below.
    for (int i = 0; i < 10; ++i) Random::Cosmetic().NextU32();
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

#include "platform/testing/harness.h"

TEST(ClockTest, NestedHarnessGivesTheOuterOneItsClockBack) {
    // Like the engine and the log sink, the virtual clock is the outer
    // harness's again once an inner one is gone; not the system's.
    Harness outer(1000.0);
    { Harness inner(5000.0); }
    EXPECT_DOUBLE_EQ(Clock::Get().UtcNow(), 1000.0);
    // Sixty frames of a sixtieth of a second add one second.
    outer.Step(60);
    EXPECT_NEAR(Clock::Get().UtcNow(), 1001.0, 1e-6);
}

/*
 * Supplies the current clock and converts between seconds since 1970 and calendar fields. One
 * global pointer selects the clock and starts at the system one; Install swaps it without taking
 * ownership, so an installed clock must outlive its use. The conversions apply no time zone: local
 * time comes from adding the offset beforehand.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {
SystemClock g_system;
Clock* g_current = &g_system;

}  // namespace

Clock& Clock::Get() {
    return *g_current;
}
void Clock::Install(Clock* clock) {
    g_current = clock ? clock : &g_system;
}

CalendarTime Clock::ToCalendar(double secondsSince1970) {
    using namespace std::chrono;
    // Floor rather than truncation keeps the fraction within 0 to 1 before 1970 as well: -0.25
    // becomes second -1 with fraction 0.75, which is 23:59:59 on 31 December 1969.
    const double whole = std::floor(secondsSince1970);
    const sys_seconds at{seconds{static_cast<int64_t>(whole)}};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{at - day};

    CalendarTime c;
    c.fraction = secondsSince1970 - whole;
    c.year = static_cast<int>(date.year());
    c.month = static_cast<int>(static_cast<unsigned>(date.month()));
    c.day = static_cast<int>(static_cast<unsigned>(date.day()));
    c.hour = static_cast<int>(time.hours().count());
    c.minute = static_cast<int>(time.minutes().count());
    c.second = static_cast<int>(time.seconds().count());
    c.dayOfWeek = static_cast<int>(weekday{day}.c_encoding());  // Sunday is 0
    c.dayOfYear = static_cast<int>((day - sys_days{date.year() / January / 1}).count()) + 1;
    return c;
}

int64_t Clock::FromCalendar(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Months and days past their range run on into the next ones (month 13
    // is January of the next year, 31 February is early March).
    const int m0 = month - 1;
    // Division that rounds down for negative months too. Month 13 gives m0 12, carry 1, month 1;
    // month 0 gives m0 -1, carry -1, month 12 of the year before.
    const int carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    const unsigned m = static_cast<unsigned>(m0 - carry * 12 + 1);
    const sys_days first = sys_days{std::chrono::year{year + carry} / std::chrono::month{m} / 1};
    // Days are added as a plain count, so day 0 is the last day of the previous month.
    const int64_t dayNumber = first.time_since_epoch().count() + (day - 1);
    return dayNumber * 86400 + hour * 3600 + minute * 60 + second;
}

double SystemClock::UtcNow() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Asks for the offset in force at this moment, so a daylight saving change shows at the next call.
int64_t SystemClock::UtcOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

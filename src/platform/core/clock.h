#pragma once
// Wall clocks. Nothing in the game reads the system clock directly: it asks
// Clock::Get(), which tests replace with a ManualClock they set and jump.

#include <cstdint>

struct CalendarTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;    // 0 = Sunday; 1970-01-01 was a Thursday
    int dayOfYear = 1;    // 1..366
    double fraction = 0;  // fraction of the second
};

class Clock {
  public:
    virtual ~Clock() = default;

    // Seconds since 1970-01-01 00:00 UTC, with fractions.
    virtual double UtcNow() const = 0;
    // Offset of local time from UTC in seconds (east positive).
    virtual int64_t UtcOffsetSeconds() const = 0;

    // The local calendar time counted as if it were UTC.
    double LocalWallNow() const { return UtcNow() + static_cast<double>(UtcOffsetSeconds()); }
    CalendarTime LocalCalendar() const { return ToCalendar(LocalWallNow()); }
    CalendarTime UtcCalendar() const { return ToCalendar(UtcNow()); }

    // Breaks seconds since 1970 into a proleptic Gregorian calendar date.
    static CalendarTime ToCalendar(double secondsSince1970);
    // The inverse: seconds since 1970 for a calendar date (fraction ignored).
    static int64_t FromCalendar(int year, int month, int day, int hour = 0, int minute = 0,
                                int second = 0);

    static Clock& Get();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void Install(Clock* clock);
};

class SystemClock final : public Clock {
  public:
    double UtcNow() const override;
    int64_t UtcOffsetSeconds() const override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(double utc = 1767225600.0 /* 2026-01-01 00:00 UTC */, int64_t offset = 0)
        : utc_(utc), offset_(offset) {}
    double UtcNow() const override { return utc_; }
    int64_t UtcOffsetSeconds() const override { return offset_; }
    void SetUtc(double utc) { utc_ = utc; }
    void SetUtcOffset(int64_t seconds) { offset_ = seconds; }
    void Advance(double seconds) { utc_ += seconds; }

  private:
    double utc_;
    int64_t offset_;
};

/*
 * Checks how the clock turns seconds since 1970 into local dates, and how its fixed, advanced and
 * system times behave. The time zone belongs to the whole process, so a guard object sets it for a
 * block and restores it, and has to outlive the dates checked under it. Most checks use a clock of
 * their own; the shared one is put back on system time after use.
 */
#include "engine/services/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

using velk::CalendarDate;
using velk::Clock;

namespace {

// Sets TZ for one block and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        // Remembers whether TZ was set at all, since an empty value and no value are different
        // settings.
        _had = old != nullptr;
        // Copied before setenv runs, because that call may make the pointer from getenv invalid.
        if (_had) _old = old;
        setenv("TZ", zone, 1);
    }
    ~ScopedTimeZone() {
        if (_had) {
            setenv("TZ", _old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Makes the C library read the restored zone again; changing the variable alone need not
        // do so.
        tzset();
    }

private:
    bool _had = false;
    std::string _old;
};

}  // namespace

TEST(Clock, LocalDatesAcrossMonthYearAndLeapDays) {
    ScopedTimeZone zone("UTC");
    Clock clock;
    struct Case {
        int64_t seconds;
        CalendarDate date;
    };
    // Many of the rows are pairs one second apart on both sides of midnight, such as 951782399 and
    // 951782400, so an error of a single second shows as a wrong day.
    const Case cases[] = {
        {0, {1970, 1, 1}},
        {-1, {1969, 12, 31}},
        {951782399, {2000, 2, 28}},  // 2000-02-28 23:59:59, a leap century
        {951782400, {2000, 2, 29}},
        {951868800, {2000, 3, 1}},
        {1709164800, {2024, 2, 29}},
        {1677628799, {2023, 2, 28}},  // 2023 has no 29th
        {1677628800, {2023, 3, 1}},
        {1704067199, {2023, 12, 31}},
        {1704067200, {2024, 1, 1}},
        {1706745599, {2024, 1, 31}},
        {1706745600, {2024, 2, 1}},
        {4107542400, {2100, 3, 1}},  // 2100 is not a leap year: Feb 28 then Mar 1
        {4107542399, {2100, 2, 28}},
        {2147483647, {2038, 1, 19}},  // the last second of 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock.localDate(c.seconds), c.date) << c.seconds;
    }
}

TEST(Clock, LocalDatesFollowTheTimeZone) {
    Clock clock;
    const int64_t newYearUtc = 1704067200;  // 2024-01-01 00:00 UTC
    {
        // POSIX counts the offset westward, so EST+5 is five hours behind UTC: midnight there is
        // still 19:00 on 31 December here.
        ScopedTimeZone zone("EST+5");
        EXPECT_EQ(clock.localDate(newYearUtc), (CalendarDate{2023, 12, 31}));
    }
    {
        ScopedTimeZone zone("CST-8");
        // CST-8 is eight hours ahead, so 23:00 UTC on 31 December is already 07:00 on New Year's
        // Day.
        EXPECT_EQ(clock.localDate(newYearUtc - 3600), (CalendarDate{2024, 1, 1}));
    }
    {
        // POSIX zones need no zone database; this one is 10 hours ahead of UTC.
        ScopedTimeZone zone("XYZ-10");
        // 14:00 UTC is midnight in this zone, and one second less still falls in the old year.
        EXPECT_EQ(clock.localDate(newYearUtc - 10 * 3600), (CalendarDate{2024, 1, 1}));
        EXPECT_EQ(clock.localDate(newYearUtc - 10 * 3600 - 1), (CalendarDate{2023, 12, 31}));
    }
    ScopedTimeZone zone("UTC");
    EXPECT_EQ(clock.localDate(newYearUtc), (CalendarDate{2024, 1, 1}));
}

TEST(Clock, FixedAdvancedAndSystemModes) {
    Clock clock;
    const auto systemNow = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    EXPECT_FALSE(clock.isFixed());
    // The two clocks are read one after the other, so a difference of up to two seconds is
    // allowed.
    EXPECT_NEAR(static_cast<double>(clock.now()), static_cast<double>(systemNow()), 2.0);

    clock.setFixedTime(1700000000);
    EXPECT_TRUE(clock.isFixed());
    EXPECT_EQ(clock.now(), 1700000000);
    EXPECT_EQ(clock.nowMicros(), 1700000000LL * 1000000);
    clock.advance(86400);
    EXPECT_EQ(clock.now(), 1700086400);
    // One and a half seconds: now drops the half and gives 1700086401, while the microseconds keep
    // the other 500000.
    clock.advanceMicros(1500000);
    EXPECT_EQ(clock.now(), 1700086401);
    EXPECT_EQ(clock.nowMicros() % 1000000, 500000);
    // One microsecond before 1970 belongs to second -1; plain integer division would give 0.
    clock.setFixedTimeMicros(-1);
    EXPECT_EQ(clock.now(), -1);  // seconds round down before 1970 too

    // Advancing the system clock moves it by an offset until the clock is reset.
    clock.useSystemClock();
    clock.advance(3600);
    EXPECT_NEAR(static_cast<double>(clock.now()), static_cast<double>(systemNow() + 3600), 2.0);
    clock.useSystemClock();
    EXPECT_NEAR(static_cast<double>(clock.now()), static_cast<double>(systemNow()), 2.0);

    Clock& shared = Clock::getInstance();
    // January's 31 days and February's 28 make 59, so day 59 counted from zero is 1 March.
    shared.setFixedTime(86400 * 59);  // 1970-03-01
    EXPECT_EQ(shared.today(), (CalendarDate{1970, 3, 1}));
    shared.useSystemClock();
}

#pragma once

// The wall clock the game reads for its calendar logic (login days, the daily reset, lives
// refill, seeds). Tests and the bot fix it or move it by hand; the game never reads the system
// clock directly.
//
// Modes: system (the real clock, plus whatever advance() added), fixed (a set time that moves
// only by advance()). Local dates follow the TZ of the process, read again on every call, so a
// test may change TZ with setenv.

#include <cstdint>

namespace velk {

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31
    bool operator==(const CalendarDate& other) const = default;
};

class Clock {
public:
    static Clock& getInstance();

    // Reading
    int64_t now() const;        // seconds since 1970
    int64_t nowMicros() const;  // microseconds since 1970
    CalendarDate localDate(int64_t seconds) const;
    CalendarDate today() const { return localDate(now()); }

    // Steering
    void setFixedTime(int64_t seconds);
    void setFixedTimeMicros(int64_t micros);
    void advance(int64_t seconds);
    void advanceMicros(int64_t micros);
    void useSystemClock();  // also drops what advance() added
    bool isFixed() const { return _fixed; }

private:
    int64_t systemMicros() const;

    bool _fixed = false;
    int64_t _fixedMicros = 0;
    int64_t _offsetMicros = 0;
};

}  // namespace velk

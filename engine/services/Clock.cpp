/*
 * Takes the time in microseconds from a stored fixed value or from the system clock plus an
 * offset, and derives seconds and local dates from it. Advancing moves whichever of the two is in
 * force.
 */
#include "engine/services/Clock.h"

#include "engine/services/Log.h"

#include <chrono>
#include <ctime>

namespace velk {
namespace {

constexpr int64_t kMicros = 1000000;

// Floor division, so a time before 1970 still falls in the right second.
int64_t floorSeconds(int64_t micros) {
    // Plain division truncates towards zero and would turn -1500000 into -1; here (1500000 +
    // 999999) / 1000000 is 2, so the result is -2.
    return micros >= 0 ? micros / kMicros : -((-micros + kMicros - 1) / kMicros);
}

}  // namespace

Clock& Clock::getInstance() {
    static Clock instance;
    return instance;
}

int64_t Clock::systemMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::nowMicros() const { return _fixed ? _fixedMicros : systemMicros() + _offsetMicros; }

int64_t Clock::now() const { return floorSeconds(nowMicros()); }

CalendarDate Clock::localDate(int64_t seconds) const {
    // localtime_r does not promise to look at TZ again; tzset does.
    tzset();
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local)) {
        logWarning("Clock: no local date for time %lld", static_cast<long long>(seconds));
        return {};
    }
    // std::tm counts years from 1900 and months from 0.
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::setFixedTime(int64_t seconds) { setFixedTimeMicros(seconds * kMicros); }

void Clock::setFixedTimeMicros(int64_t micros) {
    // An offset from earlier advances is ignored while the time is fixed, and useSystemClock
    // clears it.
    _fixed = true;
    _fixedMicros = micros;
}

void Clock::advance(int64_t seconds) { advanceMicros(seconds * kMicros); }

void Clock::advanceMicros(int64_t micros) {
    if (_fixed) {
        _fixedMicros += micros;
    } else {
        _offsetMicros += micros;
    }
}

void Clock::useSystemClock() {
    _fixed = false;
    _fixedMicros = 0;
    _offsetMicros = 0;
}

}  // namespace velk

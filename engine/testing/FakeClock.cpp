/*
 * Converts between UTC seconds and local calendar fields with a fixed offset, so results don't
 * depend on the time zone of the machine.
 */
#include "testing/FakeClock.h"

namespace engine::testing {

std::tm FakeClock::localTime(std::time_t t) const {
    // Shifting first makes gmtime_r yield local fields: with offset 3600, t = 0 reads 01:00.
    std::time_t shifted = t + _utcOffsetSeconds;
    std::tm result{};
    gmtime_r(&shifted, &result);
    return result;
}

std::time_t FakeClock::makeTime(std::tm local) const {
    local.tm_isdst = 0;
    return timegm(&local) - _utcOffsetSeconds;
}

void FakeClock::setLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    _millis = static_cast<int64_t>(makeTime(local)) * 1000;
}

}  // namespace engine::testing

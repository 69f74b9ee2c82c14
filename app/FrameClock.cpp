/*
 * Adds up the seconds it is given and converts calendar time both ways in UTC.
 */
#include "FrameClock.h"

FrameClock::FrameClock(double startSeconds) : _seconds(startSeconds) {}

void FrameClock::advanceFrame(double seconds) { _seconds += seconds; }

// The fraction is cut off: 1.2345 seconds give 1234.
int64_t FrameClock::nowMillis() const { return static_cast<int64_t>(_seconds * 1000); }

double FrameClock::nowSeconds() const { return _seconds; }

std::tm FrameClock::localTime(std::time_t t) const {
    std::tm result{};
    gmtime_r(&t, &result);
    return result;
}

std::time_t FrameClock::makeTime(std::tm local) const {
    // UTC has no daylight saving time.
    local.tm_isdst = 0;
    return timegm(&local);
}

#pragma once

#include "base/Clock.h"

namespace engine::testing {

// A clock the test sets. Local time is UTC plus a fixed offset (default 0).
class FakeClock : public Clock {
public:
    void setMillis(int64_t millis) { _millis = millis; }
    // Sets "now" to a local date and time (month 1 to 12).
    void setLocal(int year, int month, int day, int hour, int minute, int second);
    void advance(int64_t millis) { _millis += millis; }
    void setUtcOffset(int seconds) { _utcOffsetSeconds = seconds; }

    int64_t nowMillis() const override { return _millis; }
    double nowSeconds() const override { return static_cast<double>(_millis) / 1000.0; }
    std::tm localTime(std::time_t t) const override;
    std::time_t makeTime(std::tm local) const override;

private:
    int64_t _millis = 0;
    int _utcOffsetSeconds = 0;
};

}  // namespace engine::testing

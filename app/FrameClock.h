#pragma once

#include "base/Clock.h"

// A wall clock that moves only when the host steps a frame, so a scripted run plays the
// same way however fast the machine steps it: a press held for six frames lasts 100 ms. It
// starts at a fixed moment unless a job names another and keeps local time in UTC, so that a
// job's random choices, seeded from the clock, and the dates it saves and prints are the same
// on every machine and at every hour.
class FrameClock : public engine::Clock {
public:
    // 2027-01-01 03:00:00 UTC, far enough from midnight for a job's waits to stay on one day.
    static constexpr double kDefaultStart = 1798772400;

    explicit FrameClock(double startSeconds = kDefaultStart);

    void advanceFrame(double seconds);

    int64_t nowMillis() const override;
    double nowSeconds() const override;
    std::tm localTime(std::time_t t) const override;
    std::time_t makeTime(std::tm local) const override;

private:
    double _seconds;
};

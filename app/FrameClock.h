#pragma once

#include "base/SystemClock.h"

// A wall clock that moves only when the host steps a frame, so a scripted run plays the
// same way however fast the machine steps it: a press held for six frames lasts 100 ms.
class FrameClock : public engine::SystemClock {
public:
    FrameClock();

    void advanceFrame(double seconds);
    // Sets the clock to a given time in seconds since the epoch: a run that starts there draws
    // the same random numbers every time, for the game seeds them from the clock.
    void startAt(double seconds) { _seconds = seconds; }

    int64_t nowMillis() const override;
    double nowSeconds() const override;

private:
    double _seconds;
};

#pragma once

#include "base/SystemClock.h"

// A wall clock that moves only when the host steps a frame, so a scripted run plays the
// same way however fast the machine steps it: a press held for six frames lasts 100 ms.
class FrameClock : public engine::SystemClock {
public:
    // From the real time.
    FrameClock();
    explicit FrameClock(double startSeconds);

    void advanceFrame(double seconds);

    int64_t nowMillis() const override;
    double nowSeconds() const override;

private:
    double _seconds;
};

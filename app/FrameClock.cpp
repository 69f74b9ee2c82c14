#include "FrameClock.h"

FrameClock::FrameClock() : _seconds(engine::SystemClock().nowSeconds()) {}

FrameClock::FrameClock(double startSeconds) : _seconds(startSeconds) {}

void FrameClock::advanceFrame(double seconds) { _seconds += seconds; }

int64_t FrameClock::nowMillis() const { return static_cast<int64_t>(_seconds * 1000); }

double FrameClock::nowSeconds() const { return _seconds; }

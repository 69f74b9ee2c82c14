/*
 * Holds the one clock pointer in use; install replaces null with the system clock, so get never
 * returns null.
 */
#include "base/Clock.h"

#include "base/SystemClock.h"

namespace engine {

namespace {
SystemClock sSystemClock;
Clock* sInstalled = &sSystemClock;
}  // namespace

Clock* Clock::get() { return sInstalled; }

void Clock::install(Clock* clock) { sInstalled = clock ? clock : &sSystemClock; }

}  // namespace engine

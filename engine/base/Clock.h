#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

// The wall clock the game reads. The system clock is installed by default; tests install
// a fake one to set "now".
class Clock {
public:
    virtual ~Clock() = default;

    // The installed clock.
    static Clock* get();
    // Installs a clock the caller keeps alive; null puts the system clock back.
    static void install(Clock* clock);

    // Seconds · 1000 + microseconds / 1000.
    virtual int64_t nowMillis() const = 0;
    virtual double nowSeconds() const = 0;
    virtual std::tm localTime(std::time_t t) const = 0;
    // mktime of a local time with daylight saving off.
    virtual std::time_t makeTime(std::tm local) const = 0;
};

}  // namespace engine

/*
 * Reads wall-clock time through gettimeofday and converts between time_t and local calendar time.
 */
#include "base/SystemClock.h"

#include <sys/time.h>

namespace engine {

int64_t SystemClock::nowMillis() const {
    timeval now{};
    gettimeofday(&now, nullptr);
    // The cast comes before the multiplication, so the product is 64-bit even where time_t is
    // narrower.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

double SystemClock::nowSeconds() const {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1e6;
}

std::tm SystemClock::localTime(std::time_t t) const {
    std::tm result{};
    localtime_r(&t, &result);
    return result;
}

std::time_t SystemClock::makeTime(std::tm local) const {
    local.tm_isdst = 0;
    return std::mktime(&local);
}

}  // namespace engine

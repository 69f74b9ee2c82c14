/*
 * Implements the Clock interface on the operating system's wall clock and local time zone.
 */
#pragma once

#include "base/Clock.h"

namespace engine {

class SystemClock : public Clock {
public:
    int64_t nowMillis() const override;
    double nowSeconds() const override;
    std::tm localTime(std::time_t t) const override;
    std::time_t makeTime(std::tm local) const override;
};

}  // namespace engine

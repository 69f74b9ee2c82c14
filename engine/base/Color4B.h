/*
 * A colour of four 8-bit channels, compared on all four; it can be built from a Color3B plus the
 * missing channel.
 */
#pragma once

#include <cstdint>

#include "base/Color3B.h"

namespace engine {

class Color4B {
public:
    // A default value is zero in all channels, so it differs from BLACK in the last one.
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}

    static const Color4B WHITE;
    static const Color4B BLACK;

    bool operator==(const Color4B& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const Color4B& c) const { return !(*this == c); }
};

}  // namespace engine

/*
 * A small value type for a colour of three 8-bit channels, compared channel by channel.
 */
#pragma once

#include <cstdint>

namespace engine {

class Color3B {
public:
    // The defaults make a colour built without arguments equal to WHITE, unlike Color4B, whose
    // channels start at 0.
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B GRAY;

    bool operator==(const Color3B& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const Color3B& c) const { return !(*this == c); }
};

}  // namespace engine

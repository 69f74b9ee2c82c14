/*
 * Holds a width and a height as plain floats with component-wise arithmetic. Negative results are
 * kept: {3, 8} minus {5, 5} gives {-2, 3}.
 */
#pragma once

#include "base/Vec2.h"

namespace engine {

class Size {
public:
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    static const Size ZERO;

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    Size operator+(const Size& s) const { return {width + s.width, height + s.height}; }
    Size operator-(const Size& s) const { return {width - s.width, height - s.height}; }
    Size operator*(float a) const { return {width * a, height * a}; }
    Size operator/(float a) const { return {width / a, height / a}; }
    // Exact float comparison, without a tolerance.
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }
    bool equals(const Size& s) const { return *this == s; }
    // Explicit, so a size becomes a vector (width to x, height to y) only through a cast.
    explicit operator Vec2() const { return {width, height}; }
};

}  // namespace engine

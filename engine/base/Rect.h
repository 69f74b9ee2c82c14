#pragma once

#include "base/Size.h"
#include "base/Vec2.h"

namespace engine {

// An axis-aligned rectangle: origin is its bottom-left corner. Every test is closed:
// points on an edge are inside, and touching rectangles intersect.
class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    static const Rect ZERO;

    void setRect(float x, float y, float w, float h) {
        origin.set(x, y);
        size.setSize(w, h);
    }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    bool containsPoint(const Vec2& p) const;
    bool intersectsRect(const Rect& r) const;
    bool intersectsCircle(const Vec2& center, float radius) const;
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const;
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
    bool operator!=(const Rect& r) const { return !equals(r); }
};

}  // namespace engine

#pragma once

#include "base/Rect.h"
#include "base/Vec2.h"

namespace engine {

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
class AffineTransform {
public:
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static const AffineTransform IDENTITY;

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation in degrees, the node convention.
    static AffineTransform rotationClockwise(float degrees);

    // The transform that applies `this` first, then `t`.
    AffineTransform concat(const AffineTransform& t) const;
    AffineTransform invert() const;
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
    bool operator==(const AffineTransform& t) const {
        return a == t.a && b == t.b && c == t.c && d == t.d && tx == t.tx && ty == t.ty;
    }
    bool operator!=(const AffineTransform& t) const { return !(*this == t); }
};

}  // namespace engine

/*
 * Implements the 2D affine maps that carry points and rectangles between coordinate spaces.
 * Transforms are plain values: concat and invert return new ones and leave their operands alone.
 */
#include "base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

const AffineTransform AffineTransform::IDENTITY{};

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    // The sign is flipped because a positive angle turns counterclockwise when y points up. For 90
    // degrees, cs is about 0 and sn is -1, so (1, 0) maps to about (0, -1).
    const float radians = -degrees * static_cast<float>(M_PI) / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// Order matters: scaling by 2 and then translating by 10 takes x = 1 to 12, while the opposite
// order takes it to 22.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    // A zero determinant means the plane is flattened and cannot be undone, and the division below
    // would fail; callers get the identity instead.
    if (det == 0) {
        return IDENTITY;
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
    if (b == 0 && c == 0) {
        // Neither turned nor sheared, as most nodes are: each axis maps on its own, and two
        // corners give the same box as four.
        const float x1 = a * r.getMinX() + tx;
        const float x2 = a * r.getMaxX() + tx;
        const float y1 = d * r.getMinY() + ty;
        const float y2 = d * r.getMaxY() + ty;
        // A negative scale swaps the ends, hence the minimum and the absolute value: with a = -1,
        // x from 10 to 30 becomes -30 to -10, width 20.
        return Rect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    }
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine

/*
 * Overlap tests and the union of axis-aligned rectangles; edges belong to the rectangle, so mere
 * touching counts as a hit.
 */
#include "base/Rect.h"

#include <algorithm>

namespace engine {

const Rect Rect::ZERO(0, 0, 0, 0);

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
}

bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    // Finds the rectangle's point nearest the centre, which is the centre itself when inside. For
    // a box from 0 to 10 on both axes, centre (13, 14) gives (10, 10), squared distance 25, so
    // radius 5 just touches.
    const float nearestX = std::clamp(center.x, getMinX(), getMaxX());
    const float nearestY = std::clamp(center.y, getMinY(), getMaxY());
    return center.distanceSquared(Vec2(nearestX, nearestY)) <= radius * radius;
}

// A rectangle of zero size still counts and stretches the result to its position.
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine

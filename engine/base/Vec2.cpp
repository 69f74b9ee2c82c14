/*
 * Holds the vector operations that need square roots, trigonometry or line geometry. Segment tests
 * and intersection points both rest on isLineIntersect(), which expresses the meeting point as
 * fractions along the two lines.
 */
#include "base/Vec2.h"

#include <cmath>

namespace engine {

const Vec2 Vec2::ZERO(0, 0);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0, 0);

float Vec2::length() const { return std::sqrt(lengthSquared()); }

float Vec2::distance(const Vec2& v) const { return (*this - v).length(); }

Vec2 Vec2::getNormalized() const {
    float len = length();
    // Avoids dividing by zero.
    if (len == 0) {
        return *this;
    }
    return {x / len, y / len};
}

float Vec2::getAngle() const { return std::atan2(y, x); }

float Vec2::getAngle(const Vec2& other) const {
    Vec2 a = getNormalized();
    Vec2 b = other.getNormalized();
    // The cross product gives the sign and the dot product the side: from (1, 0) to (0, 1) is
    // atan2(1, 0), a positive quarter turn. Tiny angles snap to 0.
    float angle = std::atan2(a.cross(b), a.dot(b));
    if (std::fabs(angle) < 1e-6f) {
        return 0;
    }
    return angle;
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    return pivot + (*this - pivot).rotate(forAngle(angle));
}

bool Vec2::fuzzyEquals(const Vec2& v, float variance) const {
    return std::fabs(x - v.x) <= variance && std::fabs(y - v.y) <= variance;
}

Vec2 Vec2::forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* s, float* t) {
    if ((A == B) || (C == D)) {
        return false;
    }
    const float denom = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
    if (denom == 0) {
        return false;
    }
    // For A(0, 0), B(4, 0), C(2, -1), D(2, 3), denom is 16, sNum 8 and tNum 4, so s is 0.5 and t
    // is 0.25: the lines meet at (2, 0).
    const float sNum = (D.x - C.x) * (A.y - C.y) - (D.y - C.y) * (A.x - C.x);
    const float tNum = (B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x);
    if (s) {
        *s = sNum / denom;
    }
    if (t) {
        *t = tNum / denom;
    }
    return true;
}

bool Vec2::isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0;
    float t = 0;
    // The lines meet within both segments only if each fraction lies in 0 to 1.
    return isLineIntersect(A, B, C, D, &s, &t) && s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

Vec2 Vec2::getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0;
    float t = 0;
    if (!isLineIntersect(A, B, C, D, &s, &t)) {
        return Vec2::ZERO;
    }
    return A + (B - A) * s;
}

}  // namespace engine

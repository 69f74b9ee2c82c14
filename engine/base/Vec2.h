#pragma once

namespace engine {

// A 2-D point or vector in design units, y up.
class Vec2 {
public:
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;

    void set(float xx, float yy) {
        x = xx;
        y = yy;
    }

    Vec2 operator+(const Vec2& v) const { return {x + v.x, y + v.y}; }
    Vec2 operator-(const Vec2& v) const { return {x - v.x, y - v.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }

    float length() const;
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& v) const;
    float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const;
    void normalize() { *this = getNormalized(); }
    // atan2(y, x) in radians.
    float getAngle() const;
    // Signed angle from this vector to the other, in radians.
    float getAngle(const Vec2& other) const;
    // Rotated about the origin by the angle of the given unit vector.
    Vec2 rotate(const Vec2& unit) const { return {x * unit.x - y * unit.y, x * unit.y + y * unit.x}; }
    // Rotated counter-clockwise about a pivot by an angle in radians.
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    bool fuzzyEquals(const Vec2& v, float variance) const;

    static Vec2 forAngle(float radians);
    // Whether segments AB and CD meet, end points included; parallel, collinear and
    // zero-length segments never do.
    static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    // Where the infinite lines AB and CD meet; (0, 0) when they are parallel.
    static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    // Parameters s (along AB) and t (along CD) of the lines' meeting point; false when parallel.
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* s, float* t);
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

}  // namespace engine

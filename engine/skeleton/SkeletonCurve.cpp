#include "skeleton/SkeletonCurve.h"

#include <algorithm>

namespace engine {

namespace {

// Halving [0, 1] this often pins the curve parameter well below float precision.
constexpr int kBezierSearchSteps = 30;

float cubic(float p1, float p2, float t) {
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

SkeletonCurve SkeletonCurve::stepped() {
    SkeletonCurve curve;
    curve._type = Type::STEPPED;
    return curve;
}

SkeletonCurve SkeletonCurve::bezier(float cx1, float cy1, float cx2, float cy2) {
    SkeletonCurve curve;
    curve._type = Type::BEZIER;
    // Control points outside [0, 1] in time would let the curve run backwards in time.
    curve._cx1 = std::clamp(cx1, 0.0f, 1.0f);
    curve._cy1 = cy1;
    curve._cx2 = std::clamp(cx2, 0.0f, 1.0f);
    curve._cy2 = cy2;
    return curve;
}

// Of a stepped or bezier curve.
float SkeletonCurve::ease(float p) const {
    if (_type == Type::STEPPED) {
        return 0;
    }
    float low = 0;
    float high = 1;
    for (int i = 0; i < kBezierSearchSteps; ++i) {
        const float middle = (low + high) / 2;
        if (cubic(_cx1, _cx2, middle) < p) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return cubic(_cy1, _cy2, (low + high) / 2);
}

}  // namespace engine

#pragma once

#include <algorithm>

namespace engine {

// How a keyed value moves from one key to the next.
class SkeletonCurve {
public:
    enum class Type { LINEAR, STEPPED, BEZIER };

    SkeletonCurve() = default;
    static SkeletonCurve linear() { return SkeletonCurve(); }
    static SkeletonCurve stepped();
    // A cubic from (0, 0) to (1, 1) through the control points (cx1, cy1) and (cx2, cy2).
    static SkeletonCurve bezier(float cx1, float cy1, float cx2, float cy2);

    Type getType() const { return _type; }
    // The eased share of the way for a share of the time in [0, 1]. Inline for the straight
    // line, which most keys take.
    float apply(float percent) const {
        const float p = std::clamp(percent, 0.0f, 1.0f);
        return _type == Type::LINEAR ? p : ease(p);
    }

private:
    float ease(float p) const;

    Type _type = Type::LINEAR;
    float _cx1 = 0;
    float _cy1 = 0;
    float _cx2 = 1;
    float _cy2 = 1;
};

}  // namespace engine

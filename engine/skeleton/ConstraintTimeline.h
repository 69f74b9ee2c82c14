#pragma once

#include <cstddef>
#include <vector>

#include "skeleton/SkeletonCurve.h"

namespace engine {

class Skeleton;

// Keys of one constraint's mixes: an IK constraint's mix, with its bend direction, compress
// and stretch, which hold from their key to the next; or a transform constraint's rotate,
// translate, scale and shear mixes.
class ConstraintTimeline {
public:
    enum class Kind { IK, TRANSFORM };
    static constexpr size_t kMixCount = 4;

    struct Key {
        float time = 0;
        // The IK mix in the first; the transform mixes in the order above.
        float mixes[kMixCount] = {1, 1, 1, 1};
        int bendDirection = 1;
        bool compress = false;
        bool stretch = false;
        // Leads from this key to the next.
        SkeletonCurve curve;
    };

    // Keys are put in time order.
    ConstraintTimeline(Kind kind, int constraint, std::vector<Key> keys);

    float getLastTime() const { return _keys.empty() ? 0 : _keys.back().time; }

    // Before the first key the constraint has its setup values.
    void apply(Skeleton& skeleton, float time) const;

private:
    Kind _kind;
    int _constraint;
    std::vector<Key> _keys;
};

}  // namespace engine

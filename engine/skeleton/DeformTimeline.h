#pragma once

#include <vector>

#include "skeleton/SkeletonCurve.h"

namespace engine {

class Skeleton;
struct SkeletonAttachment;

// Keys that move the vertices of one mesh or polygon attachment of a slot, also of the linked
// meshes that take their deformation from it, while the slot shows one of them.
class DeformTimeline {
public:
    struct Key {
        float time = 0;
        // What each deformable value (see SkeletonAttachment) moves by from its setup value.
        std::vector<float> offsets;
        // Leads from this key to the next.
        SkeletonCurve curve;
    };

    // Keys are put in time order; each has an offset for every deformable value.
    DeformTimeline(int slot, const SkeletonAttachment& attachment, std::vector<Key> keys);

    float getLastTime() const { return _keys.empty() ? 0 : _keys.back().time; }

    // Before the first key the vertices stand at their setup places.
    void apply(Skeleton& skeleton, float time) const;

private:
    int _slot;
    const SkeletonAttachment* _attachment;
    std::vector<float> _setup;
    std::vector<Key> _keys;
};

}  // namespace engine

#pragma once

#include <vector>

#include "skeleton/SkeletonCurve.h"

namespace engine {

class Bone;

// Keys of one bone property. Rotation keys hold an angle in `x` that adds to the setup
// rotation; translation and shear add to the setup values; scale multiplies them.
class BoneTimeline {
public:
    enum class Type { ROTATE, TRANSLATE, SCALE, SHEAR };

    // `curve` leads from this key to the next.
    struct Key {
        float time = 0;
        float x = 0;
        float y = 0;
        SkeletonCurve curve;
    };

    // Keys are put in time order.
    BoneTimeline(Type type, int bone, std::vector<Key> keys);

    Type getType() const { return _type; }
    int getBone() const { return _bone; }
    const std::vector<Key>& getKeys() const { return _keys; }
    float getLastTime() const { return _keys.empty() ? 0 : _keys.back().time; }

    // Before the first key the property shows its setup value.
    void apply(Bone& bone, float time) const;

private:
    bool sample(float time, float* x, float* y) const;

    Type _type;
    int _bone;
    std::vector<Key> _keys;
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

namespace engine {

// Moves bones toward a target bone's world rotation, position, scale and shear, each by its
// own mix, after offsets of the target's values.
struct TransformConstraintData {
    std::string name;
    // Constraints apply in ascending order.
    int order = 0;
    // Indices among the skeleton's bones.
    std::vector<int> bones;
    int target = 0;
    // In degrees; the translation offset is a point in the target's space.
    float offsetRotation = 0;
    float offsetX = 0;
    float offsetY = 0;
    float offsetScaleX = 0;
    float offsetScaleY = 0;
    float offsetShearY = 0;
    float rotateMix = 1;
    float translateMix = 1;
    float scaleMix = 1;
    float shearMix = 1;
    // Applied only while the skeleton's skin lists it.
    bool skinRequired = false;
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

namespace engine {

// Turns one bone, or a parent and child, so that the chain's tip reaches a target bone.
struct IkConstraintData {
    std::string name;
    // Constraints apply in ascending order.
    int order = 0;
    // One bone, or a parent then its child; indices among the skeleton's bones.
    std::vector<int> bones;
    int target = 0;
    // 0 leaves the bones as posed, 1 turns them fully.
    float mix = 1;
    // +1 bends the elbow counter-clockwise, -1 clockwise.
    int bendDirection = 1;
    // A single bone stretches or shrinks along its length to reach the target exactly;
    // uniform scales its width with it. A chain only stretches.
    bool compress = false;
    bool stretch = false;
    bool uniform = false;
    // Applied only while the skeleton's skin lists it.
    bool skinRequired = false;
};

}  // namespace engine

#pragma once

#include <utility>
#include <vector>

#include "skeleton/IkConstraintData.h"

namespace engine {

class Bone;

// A posed IK constraint. It sets the world transforms of its bones from their local poses and
// the target's world position, leaving the local poses as they are.
class IkConstraint {
public:
    IkConstraint(const IkConstraintData& data, std::vector<Bone*> bones, const Bone& target)
        : _data(&data), _bones(std::move(bones)), _target(&target) {}

    const IkConstraintData& getData() const { return *_data; }
    // The parents of the bones and the target must be posed first.
    void apply();

private:
    void applyOne(Bone& bone) const;
    void applyTwo(Bone& parent, Bone& child) const;

    const IkConstraintData* _data;
    std::vector<Bone*> _bones;
    const Bone* _target;
};

}  // namespace engine

#pragma once

#include <utility>
#include <vector>

#include "skeleton/TransformConstraintData.h"

namespace engine {

class Bone;

// A posed transform constraint: it changes its bones' world transforms in skeleton space.
class TransformConstraint {
public:
    TransformConstraint(const TransformConstraintData& data, std::vector<Bone*> bones, const Bone& target)
        : _data(&data), _bones(std::move(bones)), _target(&target) {}

    const TransformConstraintData& getData() const { return *_data; }
    // The bones and the target must be posed first.
    void apply();

private:
    void applyTo(Bone& bone) const;

    const TransformConstraintData* _data;
    std::vector<Bone*> _bones;
    const Bone* _target;
};

}  // namespace engine

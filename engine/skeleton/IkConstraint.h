#pragma once

#include <utility>
#include <vector>

#include "skeleton/IkConstraintData.h"

namespace engine {

class Bone;

// A posed IK constraint. It sets the world transforms of its bones from the local values they
// stand at now (a constraint before it may have moved them) and the target's world position,
// leaving the local poses as they are. Its mix, bend direction, compress and stretch start
// as the data's and may be keyed by an animation.
class IkConstraint {
public:
    IkConstraint(const IkConstraintData& data, std::vector<Bone*> bones, const Bone& target);

    const IkConstraintData& getData() const { return *_data; }
    const std::vector<Bone*>& getBones() const { return _bones; }
    const Bone& getTarget() const { return *_target; }

    float getMix() const { return _mix; }
    void setMix(float mix) { _mix = mix; }
    int getBendDirection() const { return _bendDirection; }
    void setBendDirection(int direction) { _bendDirection = direction; }
    bool getCompress() const { return _compress; }
    void setCompress(bool compress) { _compress = compress; }
    bool getStretch() const { return _stretch; }
    void setStretch(bool stretch) { _stretch = stretch; }
    void setToSetupPose();

    // The parents of the bones and the target must be posed first.
    void apply();

private:
    void applyOne(Bone& bone) const;
    void applyTwo(Bone& parent, Bone& child) const;

    const IkConstraintData* _data;
    std::vector<Bone*> _bones;
    const Bone* _target;
    float _mix;
    int _bendDirection;
    bool _compress;
    bool _stretch;
};

}  // namespace engine

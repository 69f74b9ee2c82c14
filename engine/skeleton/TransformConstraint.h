#pragma once

#include <utility>
#include <vector>

#include "skeleton/TransformConstraintData.h"

namespace engine {

class Bone;

// A posed transform constraint: it changes its bones' world transforms in skeleton space.
// Its four mixes start as the data's and may be keyed by an animation.
class TransformConstraint {
public:
    TransformConstraint(const TransformConstraintData& data, std::vector<Bone*> bones, const Bone& target);

    const TransformConstraintData& getData() const { return *_data; }
    const std::vector<Bone*>& getBones() const { return _bones; }
    const Bone& getTarget() const { return *_target; }

    float getRotateMix() const { return _rotateMix; }
    void setRotateMix(float mix) { _rotateMix = mix; }
    float getTranslateMix() const { return _translateMix; }
    void setTranslateMix(float mix) { _translateMix = mix; }
    float getScaleMix() const { return _scaleMix; }
    void setScaleMix(float mix) { _scaleMix = mix; }
    float getShearMix() const { return _shearMix; }
    void setShearMix(float mix) { _shearMix = mix; }
    void setToSetupPose();
    // The bones and the target must be posed first.
    void apply();

private:
    void applyTo(Bone& bone) const;

    const TransformConstraintData* _data;
    std::vector<Bone*> _bones;
    const Bone* _target;
    float _rotateMix;
    float _translateMix;
    float _scaleMix;
    float _shearMix;
};

}  // namespace engine

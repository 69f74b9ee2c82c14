/*
 * Brings a skeleton to an animation's state at a given time by running its timelines kind by kind;
 * events take no part and are read through their getter.
 */
#include "skeleton/SkeletonAnimation.h"

#include "skeleton/Skeleton.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(std::string name, float duration, Timelines timelines)
    : _name(std::move(name)), _duration(duration), _timelines(std::move(timelines)) {}

void SkeletonAnimation::apply(Skeleton& skeleton, float time) const {
    for (const BoneTimeline& timeline : _timelines.bones) {
        // The bone index is used unchecked, so the animation must match the skeleton's data.
        timeline.apply(skeleton.getBone(static_cast<size_t>(timeline.getBone())), time);
    }
    for (const AttachmentTimeline& timeline : _timelines.attachments) {
        timeline.apply(skeleton, time);
    }
    for (const ConstraintTimeline& timeline : _timelines.constraints) {
        timeline.apply(skeleton, time);
    }
    for (const DeformTimeline& timeline : _timelines.deforms) {
        timeline.apply(skeleton, time);
    }
}

}  // namespace engine

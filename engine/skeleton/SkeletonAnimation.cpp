#include "skeleton/SkeletonAnimation.h"

#include "skeleton/Skeleton.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(std::string name, float duration, std::vector<BoneTimeline> bones,
                                     std::vector<AttachmentTimeline> attachments, EventTimeline events)
    : _name(std::move(name)),
      _duration(duration),
      _bones(std::move(bones)),
      _attachments(std::move(attachments)),
      _events(std::move(events)) {}

void SkeletonAnimation::apply(Skeleton& skeleton, float time) const {
    for (const BoneTimeline& timeline : _bones) {
        timeline.apply(skeleton.getBone(static_cast<size_t>(timeline.getBone())), time);
    }
    for (const AttachmentTimeline& timeline : _attachments) {
        timeline.apply(skeleton, time);
    }
}

}  // namespace engine

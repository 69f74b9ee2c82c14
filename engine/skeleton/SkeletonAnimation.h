#pragma once

#include <string>
#include <vector>

#include "skeleton/AttachmentTimeline.h"
#include "skeleton/BoneTimeline.h"
#include "skeleton/ConstraintTimeline.h"
#include "skeleton/DeformTimeline.h"
#include "skeleton/EventTimeline.h"

namespace engine {

class Skeleton;

// One named animation of a skeleton's data. Its duration is the time of its last key in any
// timeline, also of those this runtime does not play.
class SkeletonAnimation {
public:
    struct Timelines {
        std::vector<BoneTimeline> bones;
        std::vector<AttachmentTimeline> attachments;
        std::vector<ConstraintTimeline> constraints;
        std::vector<DeformTimeline> deforms;
        EventTimeline events;
    };

    SkeletonAnimation(std::string name, float duration, Timelines timelines);

    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    const std::vector<BoneTimeline>& getBoneTimelines() const { return _timelines.bones; }
    const std::vector<AttachmentTimeline>& getAttachmentTimelines() const { return _timelines.attachments; }
    const EventTimeline& getEventTimeline() const { return _timelines.events; }

    // Sets every keyed bone property, slot attachment, constraint mix and vertex deformation
    // to its value at `time`; what the animation does not key keeps its value. Attachments
    // come before deformations, which follow the attachment shown. World transforms are left
    // to the caller.
    void apply(Skeleton& skeleton, float time) const;

private:
    std::string _name;
    float _duration;
    Timelines _timelines;
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "skeleton/AttachmentTimeline.h"
#include "skeleton/BoneTimeline.h"
#include "skeleton/EventTimeline.h"

namespace engine {

class Skeleton;

// One named animation of a skeleton's data. Its duration is the time of its last key in any
// timeline, also of those this runtime does not play.
class SkeletonAnimation {
public:
    SkeletonAnimation(std::string name, float duration, std::vector<BoneTimeline> bones,
                      std::vector<AttachmentTimeline> attachments, EventTimeline events);

    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    const std::vector<BoneTimeline>& getBoneTimelines() const { return _bones; }
    const std::vector<AttachmentTimeline>& getAttachmentTimelines() const { return _attachments; }
    const EventTimeline& getEventTimeline() const { return _events; }

    // Sets every keyed bone property and slot attachment to its value at `time`; what the
    // animation does not key keeps its value. World transforms are left to the caller.
    void apply(Skeleton& skeleton, float time) const;

private:
    std::string _name;
    float _duration;
    std::vector<BoneTimeline> _bones;
    std::vector<AttachmentTimeline> _attachments;
    EventTimeline _events;
};

}  // namespace engine

#pragma once

#include <functional>
#include <vector>

#include "skeleton/SkeletonEvent.h"

namespace engine {

// The events an animation raises, each at its key's time.
class EventTimeline {
public:
    EventTimeline() = default;
    // Events are put in time order.
    explicit EventTimeline(std::vector<SkeletonEvent> events);

    const std::vector<SkeletonEvent>& getEvents() const { return _events; }
    float getLastTime() const { return _events.empty() ? 0 : _events.back().time; }

    // Calls `fn` for each event after `after` (or from `after` on when `inclusive`) up to and
    // including `upTo`, in time order.
    void forEachBetween(float after, float upTo, bool inclusive,
                        const std::function<void(const SkeletonEvent&)>& fn) const;

private:
    std::vector<SkeletonEvent> _events;
};

}  // namespace engine

#include "skeleton/EventTimeline.h"

#include <algorithm>

namespace engine {

EventTimeline::EventTimeline(std::vector<SkeletonEvent> events) : _events(std::move(events)) {
    std::stable_sort(_events.begin(), _events.end(),
                     [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
}

void EventTimeline::forEachBetween(float after, float upTo, bool inclusive,
                                   const std::function<void(const SkeletonEvent&)>& fn) const {
    for (const SkeletonEvent& event : _events) {
        const bool started = inclusive ? event.time >= after : event.time > after;
        if (event.time > upTo) {
            break;
        }
        if (started) {
            fn(event);
        }
    }
}

}  // namespace engine

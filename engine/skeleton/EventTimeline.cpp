/*
 * Sorts events by time for the header's binary searches, keeping events of equal time in their
 * given order.
 */
#include "skeleton/EventTimeline.h"

#include <algorithm>

namespace engine {

EventTimeline::EventTimeline(std::vector<SkeletonEvent> events) : _events(std::move(events)) {
    std::stable_sort(_events.begin(), _events.end(),
                     [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
}

}  // namespace engine

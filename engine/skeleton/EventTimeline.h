#pragma once

#include <algorithm>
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
    // including `upTo`, in time order. Inline, since every playing track asks it every frame and
    // mostly finds nothing.
    template <typename Fn>
    void forEachBetween(float after, float upTo, bool inclusive, Fn&& fn) const {
        auto event = inclusive ? std::lower_bound(_events.begin(), _events.end(), after,
                                                  [](const SkeletonEvent& e, float time) { return e.time < time; })
                               : std::upper_bound(_events.begin(), _events.end(), after,
                                                  [](float time, const SkeletonEvent& e) { return time < e.time; });
        for (; event != _events.end() && event->time <= upTo; ++event) {
            fn(*event);
        }
    }

private:
    std::vector<SkeletonEvent> _events;
};

}  // namespace engine

/*
 * Checks which event keys a time window raises and in what order. Each window is run over one
 * small timeline, and the one-letter names of the raised keys are joined into a string, so a
 * missing, extra or misplaced key shows as a different string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skeleton/EventTimeline.h"

namespace engine {
namespace {

SkeletonEvent keyAt(const std::string& name, float time) {
    SkeletonEvent event;
    event.name = name;
    event.time = time;
    return event;
}

// Keys given out of order, two of them at one time, which keep the order they were given in.
EventTimeline steps() { return EventTimeline({keyAt("d", 0.5f), keyAt("a", 0), keyAt("b", 0.25f), keyAt("c", 0.25f)}); }

std::string between(const EventTimeline& events, float after, float upTo, bool inclusive) {
    std::string names;
    events.forEachBetween(after, upTo, inclusive, [&](const SkeletonEvent& event) { names += event.name; });
    return names;
}

TEST(EventTimelineTest, RaisesTheKeysPastTheStartUpToAndAtTheEndInTimeOrder) {
    struct Case {
        float after;
        float upTo;
        bool inclusive;
        const char* expected;
    };
    // The end of the window always belongs to it, the start only when inclusive. From 0.25 to 0.5
    // the keys b and c sit on the start, so the result is "d" without it and "bcd" with it. A
    // window whose end lies before its start raises nothing.
    const Case cases[] = {
        {0, 0, true, "a"},         {0, 0, false, ""},          {0, 0.25f, false, "bc"},   {0, 0.25f, true, "abc"},
        {0.25f, 0.5f, false, "d"}, {0.25f, 0.5f, true, "bcd"}, {0.1f, 0.3f, false, "bc"}, {0.1f, 0.3f, true, "bc"},
        {-1, 2, false, "abcd"},    {0.5f, 2, false, ""},       {0.5f, 2, true, "d"},      {0.3f, 0.2f, true, ""},
        {0.26f, 0.49f, true, ""},
    };
    const EventTimeline events = steps();
    for (const Case& c : cases) {
        EXPECT_EQ(between(events, c.after, c.upTo, c.inclusive), c.expected)
            << "after " << c.after << " up to " << c.upTo << (c.inclusive ? " inclusive" : "");
    }
    EXPECT_EQ(between(EventTimeline(), 0, 1, true), "");
}

}  // namespace
}  // namespace engine

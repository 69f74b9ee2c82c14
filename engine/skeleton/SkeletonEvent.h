#pragma once

#include <string>

namespace engine {

// A named event with its values: the defaults of the skeleton's event table, or those an
// animation's key overrides. `time` is the key's time within the animation.
struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;
};

}  // namespace engine

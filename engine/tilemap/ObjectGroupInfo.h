#pragma once

#include <string>

#include "base/Value.h"

namespace engine {

// An object group as read from a map file; each object is a ValueMap.
struct ObjectGroupInfo {
    std::string name;
    ValueMap properties;
    ValueVector objects;
};

}  // namespace engine

#pragma once

#include <cstdint>

#include "base/AffineTransform.h"

namespace engine {

class Node;

// Where a node's parent space lies in the physics space: the transform both ways and the summed
// rotation of the ancestors in between. It holds while the node keeps that parent and none of
// those ancestors has a transform stamp above `stamp`.
struct PhysicsPlacement {
    const Node* parent = nullptr;
    AffineTransform toSpace;
    AffineTransform fromSpace;
    float rotation = 0;
    uint64_t stamp = 0;
    bool valid = false;
};

}  // namespace engine

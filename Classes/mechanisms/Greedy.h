#pragma once

#include "scene/Node.h"

// The wandering NPC of a level.
class Greedy : public engine::Node {
public:
    static Greedy* create();
    bool init() override;

protected:
    Greedy() = default;
};

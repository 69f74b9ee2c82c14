#pragma once

#include "scene/Node.h"

class Seed : public engine::Node {
public:
    static Seed* create();
    bool init() override;

protected:
    Seed() = default;
};

#pragma once

#include "nodes/Sprite.h"

// A torch on a castle wall.
class CastleFire : public engine::Sprite {
public:
    static CastleFire* create();
    bool init() override;

protected:
    CastleFire() = default;
};

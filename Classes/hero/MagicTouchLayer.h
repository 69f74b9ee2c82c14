#pragma once

#include "scene/Layer.h"

// The level's spell-drawing layer.
class MagicTouchLayer : public engine::Layer {
public:
    static MagicTouchLayer* create();
    bool init() override;

protected:
    MagicTouchLayer() = default;
};

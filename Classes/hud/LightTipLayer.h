#pragma once

#include "scene/Layer.h"

class LightTipLayer : public engine::Layer {
public:
    static LightTipLayer* create();
    bool init() override;

protected:
    LightTipLayer() = default;
};

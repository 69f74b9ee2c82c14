#pragma once

#include "scene/Layer.h"

// The modal please-wait panel shown while the game server or a video is awaited.
class WaitLayer : public engine::Layer {
public:
    static WaitLayer* create();
    bool init() override;

protected:
    WaitLayer() = default;
};

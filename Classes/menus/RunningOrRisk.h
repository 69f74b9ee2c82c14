#pragma once

#include "scene/Layer.h"

// The play-mode chooser opened on the way from the shop to play.
class RunningOrRisk : public engine::Layer {
public:
    static RunningOrRisk* create();

protected:
    RunningOrRisk() = default;
};

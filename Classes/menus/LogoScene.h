#pragma once

#include "scene/Scene.h"

// The first scene of a run.
class LogoScene : public engine::Scene {
public:
    static LogoScene* create();
    bool init() override;

protected:
    LogoScene() = default;
};

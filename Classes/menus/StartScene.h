#pragma once

#include "scene/Scene.h"

// The main menu.
class StartScene : public engine::Scene {
public:
    static StartScene* create();
    bool init() override;

protected:
    StartScene() = default;
};

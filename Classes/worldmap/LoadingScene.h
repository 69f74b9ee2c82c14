#pragma once

#include "scene/Scene.h"

// The scene that loads the level UserInfo names for play.
class LoadingScene : public engine::Scene {
public:
    static LoadingScene* create();
    bool init() override;

protected:
    LoadingScene() = default;
};

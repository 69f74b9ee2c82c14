#pragma once

#include "scene/Scene.h"

// The world map; mode 1 chooses a map to play, 0 a walkthrough.
class ChooseMapScene : public engine::Scene {
public:
    static ChooseMapScene* create(int mode);
    virtual bool init(int mode);

protected:
    ChooseMapScene() = default;
};

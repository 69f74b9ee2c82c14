#pragma once

#include "scene/Scene.h"

// The loading scene on the way back to the main menu; mode 1 also opens the shop there.
class StartLoadingScene : public engine::Scene {
public:
    static StartLoadingScene* create(int mode);
    virtual bool init(int mode);

    int getMode() const { return mode; }

protected:
    StartLoadingScene() = default;

private:
    int mode = 0;
};

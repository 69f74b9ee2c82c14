#pragma once

#include "scene/Layer.h"

namespace engine {
class TouchListener;
}  // namespace engine

// The panel of a won level.
class ResultLayer : public engine::Layer {
public:
    static ResultLayer* create(int mapId, int levelId, int playSeconds, int bestSeconds, int balls);
    virtual bool init(int mapId, int levelId, int playSeconds, int bestSeconds, int balls);

    // Keeps every touch from the scene while a video advertisement plays.
    void pauseGame();

protected:
    ResultLayer() = default;

private:
    engine::TouchListener* _pauseListener = nullptr;
};

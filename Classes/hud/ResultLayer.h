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

    // The scene's other layers stand still while the panel is up.
    void onEnter() override;
    void onExit() override;

    // The title drops in from above the window.
    void moveIn();
    // Keeps every touch from the scene while a video advertisement plays.
    void pauseGame();

    int getPlayTime() const { return _playSeconds; }
    int getBestTime() const { return _bestSeconds; }
    int getBalls() const { return _balls; }

protected:
    ResultLayer() = default;

private:
    void forEachOtherLayer(void (*apply)(engine::Node*));

    engine::TouchListener* _pauseListener = nullptr;
    engine::Node* _title = nullptr;
    int _playSeconds = 0;
    int _bestSeconds = 0;
    int _balls = 0;
};

#pragma once

#include "scene/Layer.h"

namespace engine {
class TouchListener;
class VideoPlayer;
}  // namespace engine

// The walkthrough panel of a level: mode 1 plays the level's walkthrough video, mode 0
// offers to unlock it.
class StrategyLayer : public engine::Layer {
public:
    static constexpr int kVideoMode = 1;

    static StrategyLayer* create(int mode, int mapId, int levelId);
    virtual bool init(int mode, int mapId, int levelId);

    // Brings the panel into view where it was opened.
    void moveIn();
    // Keeps every touch from the scene while a video advertisement plays.
    void pauseGame();
    // Streams the level's walkthrough from the game server; nothing without a player.
    void showVideo();

    engine::VideoPlayer* getVideoPlayer() const { return _videoPlayer; }

protected:
    StrategyLayer() = default;

private:
    int _mapId = 0;
    int _levelId = 0;
    engine::VideoPlayer* _videoPlayer = nullptr;
    engine::TouchListener* _pauseListener = nullptr;
};

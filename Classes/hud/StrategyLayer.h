#pragma once

#include "scene/Layer.h"
#include "ui/VideoPlayer.h"

namespace engine {
class Label;
class MenuItem;
class Ref;
class TouchListener;
}  // namespace engine

class MyButton;

// The walkthrough panel of a level. Mode 0 offers to unlock the walkthrough for a rewarded
// video or 10 diamonds, three unlocks a day of both kinds together; mode 1 streams the
// level's walkthrough video from the game server once the server answers its check.
class StrategyLayer : public engine::Layer {
public:
    static constexpr int kOfferMode = 0;
    static constexpr int kVideoMode = 1;
    // The board, a child of the panel.
    static constexpr int kBoardTag = 1;

    static StrategyLayer* create(int mode, int mapId, int levelId);
    virtual bool init(int mode, int mapId, int levelId);
    ~StrategyLayer() override;

    // In a level, the level and the HUD stand still while the panel is up.
    void onEnter() override;
    void onExit() override;

    // The offer slides down into view; the video panel stands at once.
    void moveIn();
    // Slides the panel up out of view, then the layer leaves its parent.
    void moveOut();
    // Streams the level's walkthrough from the game server; nothing without a player.
    void showVideo();
    // Keeps every touch from everything while a rewarded video plays.
    void pauseGame();
    void resumeGame();
    void watchAdsSuccess(float dt);
    void showAdFailTip(float dt);

    int getMode() const { return mode; }
    engine::Node* getPanel() const { return panel; }
    engine::VideoPlayer* getVideoPlayer() const { return videoPlayer; }
    MyButton* getReplayButton() const { return replayButton; }
    MyButton* getVideoButton() const { return videoButton; }
    MyButton* getBuyButton() const { return buyButton; }
    engine::MenuItem* getCloseButton() const { return closeButton; }
    engine::Label* getTimesLabel() const { return timesLabel; }
    bool isAdTouchBlocked() const { return pauseListener != nullptr; }

protected:
    StrategyLayer() = default;

private:
    void checkIsNextDay();
    void addBackground();
    void addOfferPictures();
    void addMenu();
    void addVideo();
    void addWaitLayer();
    void swallowTouches();
    void watchAdsCallback(engine::Ref* sender);
    void buyCallback(engine::Ref* sender);
    void replayVideoCallback(engine::Ref* sender);
    void videoEventCallback(engine::Ref* sender, engine::VideoPlayer::EventType type);
    void closeOfferHandler(engine::Ref* sender);
    void closeVideoHandler(engine::Ref* sender);
    void unlock(bool paidWithDiamonds);
    void afterVideoStopped(const char* logLine);
    engine::Node* scenePart(int tag) const;

    engine::VideoPlayer* videoPlayer = nullptr;
    engine::Node* panel = nullptr;
    int mode = kOfferMode;
    int mapId = 0;
    int levelId = 0;
    MyButton* replayButton = nullptr;
    engine::TouchListener* pauseListener = nullptr;
    MyButton* videoButton = nullptr;
    MyButton* buyButton = nullptr;
    engine::MenuItem* closeButton = nullptr;
    engine::Label* timesLabel = nullptr;
};

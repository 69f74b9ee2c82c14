#pragma once

#include "scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Ref;
class Sprite;
class TouchListener;
}  // namespace engine

// The panel of a won level: the level, this run's score and balls, the best score, and the
// replay, next and home buttons. While rewards are left for the day a video button credits
// this run's balls a second time; the panel is one of the clients of the rewarded videos.
class ResultLayer : public engine::Layer {
public:
    // Tags on the board.
    static constexpr int kVideoMenuTag = 1;

    static ResultLayer* create(int mapId, int levelId, int time, int best, int balls);
    virtual bool init(int mapId, int levelId, int time, int best, int balls);
    ~ResultLayer() override;

    // The level stands still under the panel.
    void onEnter() override;
    void onExit() override;

    // The board slides down from above the window.
    void moveIn();
    // Keeps every touch from everything, the panel's buttons included, while a video plays.
    void pauseGame();
    void resumeGame();
    void showAdFailTip(float dt);
    void watchAdsSuccess(float dt);

    // 1800 over the seconds, truncated; 0 for a time that is not positive.
    static int scoreOf(int seconds);
    // Whether the level is the last of its map; false for a map the game does not have.
    static bool isLastLevel(int mapId, int levelId);

    int getPlayTime() const { return playTime; }
    int getBestTime() const { return bestTime; }
    int getBalls() const { return rewardBalls; }
    engine::Sprite* getResultBoard() const { return resultBoard; }
    engine::Label* getLevelLabel() const { return levelLabel; }
    engine::Label* getScoreLabel() const { return scoreLabel; }
    engine::Label* getBestLabel() const { return bestLabel; }
    engine::Menu* getWinMenu() const { return winMenu; }
    engine::Node* getCandleNode() const { return candleNode; }
    unsigned int getCandleSoundId() const { return candleSoundId; }
    bool isAdTouchBlocked() const { return adTouchBlocker != nullptr; }

protected:
    ResultLayer() = default;

private:
    void addBoard(int mapId);
    void addNumbers(int mapId, int levelId, int time, int best, int balls);
    void addOrnament();
    engine::Label* addScoreLabel(int score, const engine::Vec2& position);
    void addWinMenu(engine::Sprite* board);
    void addVideoMenu(engine::Sprite* board);
    void addCandle();
    void swallowTouches();
    void checkIsWinRewardNextDay();
    void watchAdsCallback(engine::Ref* sender);
    void addWaitLayer();
    void replayCallback(engine::Ref* sender);
    void nextCallback(engine::Ref* sender);
    void homeCallback(engine::Ref* sender);
    void goToLevelChoose(int mapId);
    void goToMapChoose();
    engine::Node* mapLayer() const;

    engine::Sprite* resultBoard = nullptr;
    int rewardBalls = 0;
    engine::Node* candleNode = nullptr;
    unsigned int candleSoundId = 0;
    engine::TouchListener* adTouchBlocker = nullptr;
    int playTime = 0;
    int bestTime = 0;
    engine::Label* levelLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* bestLabel = nullptr;
    engine::Menu* winMenu = nullptr;
};

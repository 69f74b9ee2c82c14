#pragma once

#include <string>

#include "scene/Layer.h"

namespace engine {
class ProgressTimer;
}  // namespace engine

class MapLayer;

// The HUD of a level.
class UILayer : public engine::Layer {
public:
    static UILayer* create();
    bool init() override;

    // "right", "left" or "none": the walk button held, the right one first.
    std::string getLeftOrRightWalk() const;
    int setLifeList(int change);
    // Hidden for good once the level turns out to have no end point.
    void setMissionProgress(MapLayer* level);
    engine::ProgressTimer* getMissionProgress() const { return missionProgress; }
    // Counts the shown gold toward the target, one unit a tick.
    void modifyGold(int target);
    int getGoldCount() const { return goldCount; }
    // In the HUD's coordinates, the window's; the cooldown icons stack below it.
    engine::Node* getMagicBook() const { return magicBook; }
    // The level clock: whole seconds played since the HUD came up, until it is stopped.
    void pauseTime();
    int getPlayTime() const { return playTime; }
    void setStrategyBtnVisible(bool visible) { strategyBtnVisible = visible; }
    bool isStrategyBtnVisible() const { return strategyBtnVisible; }

    // Set together with the finger hint (child tag 3) on the magic book.
    bool bookHintShown = false;

protected:
    UILayer() = default;

private:
    void addmissionProgress();
    void modify(float dt);
    void tickTime(float dt);

    engine::ProgressTimer* missionProgress = nullptr;
    int goldCount = 0;
    int goldTarget = 0;
    engine::Node* magicBook = nullptr;
    int playTime = 0;
    bool strategyBtnVisible = false;
};

#pragma once

#include "base/Vector.h"
#include "scene/Scene.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

// The world map: a paw per map opens that map's level choice over it. Mode 1 plays up to the
// furthest map reached, whose paw pulses; mode 0 browses the walkthroughs of every map.
class ChooseMapScene : public engine::Scene {
public:
    static constexpr int kBrowseMode = 0;
    static constexpr int kPlayMode = 1;
    static constexpr int kStrategyTag = 12;
    static constexpr int kLevelChoiceTag = 13;
    static constexpr int kMapCount = 10;

    static ChooseMapScene* create(int mode);
    virtual bool init(int mode);
    ~ChooseMapScene() override;

    // False lets the paws take touches again.
    void setIsClick(bool click) { isClick = click; }
    void scheduleEffect(engine::Sprite* paw);
    // Opens the map's level choice, lit, as a level that could not be played returns to it.
    void openLevelChoice(int mapId);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A pressed paw whose touch is lost is released, or the paws would stay locked.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    int getMode() const { return mode; }
    int getFrontierMap() const { return frontierMap; }
    bool getIsClick() const { return isClick; }
    const engine::Vector<engine::Sprite*>& getPaws() const { return paws; }

protected:
    ChooseMapScene() = default;

private:
    void addPaws();
    void addStrategyLabels();
    void readFrontier();
    void addTouchListener();
    void addBackButton();
    void addLevelChoice(int mapId);

    int mode = kPlayMode;
    engine::Vector<engine::Sprite*> paws;
    bool isClick = false;
    int chosenMap = 0;
    int frontierMap = kMapCount;
};

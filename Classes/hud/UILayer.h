#pragma once

#include <map>
#include <string>

#include "scene/Layer.h"

namespace engine {
class Event;
class Label;
class MenuItemSprite;
class ProgressTimer;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

class Cat;
class GameTime;
class MapLayer;
class MyButton;

// The HUD of a level: the clock, the progress bar, the magic book and walkthrough buttons, the
// gold counter, the walk and jump controls and the pause button. The controls drive the hero
// directly and stay dead until the first tutorial tip has been seen.
class UILayer : public engine::Layer {
public:
    // Child tags of the finger hints the tutorial puts on the controls and the book.
    enum HINT_TAG {
        TAG_RIGHT_HINT = 1,
        TAG_JUMP_HINT = 2,
        TAG_BOOK_HINT = 3,
    };

    static UILayer* create();
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The node that cards, diary pages and cooldown icons are placed against or fly to.
    engine::Node* getMagicBook() const;
    engine::Node* getCardBook() const;
    // Counts the shown gold toward the target, one unit a tick.
    void modifyGold(int target);
    // The gold the counter shows.
    int getGoldCount() const;
    void pauseTime();
    // Whole seconds the clock has counted.
    int getPlayTime() const;
    // Hidden for good once the level turns out to have no end point.
    void setMissionProgress(MapLayer* level);
    engine::ProgressTimer* getMissionProgress() const { return missionProgress; }
    void addLifeList(engine::Node* level);
    void setLifeList(int lives);
    void setStrategyBtnVisible(bool visible);
    bool isStrategyBtnVisible() const;
    // "right", "left" or "none": the walk button held, the right one first.
    std::string getLeftOrRightWalk() const;

    GameTime* getGameTime() const { return gameTime; }
    engine::Sprite* getLeftButton() const { return leftButton; }
    engine::Sprite* getRightButton() const { return rightButton; }
    engine::Sprite* getJumpButton() const { return jumpButton; }
    MyButton* getStrategyButton() const { return strategyButton; }

    void magicBookCallback(engine::Ref* sender);
    void strategyCallback(engine::Ref* sender);
    void pauseCallback(engine::Ref* sender);
    void closeBookCallback(engine::Ref* sender);
    void modify(float dt);

    // Each hint flag is set by whoever puts the hint up and cleared here when the hint goes.
    bool rightHintShown = false;
    bool jumpHintShown = false;
    bool bookHintShown = false;
    bool controlsEnabled = false;

protected:
    UILayer() = default;

private:
    void addmissionProgress();
    void addButtonMenu();
    void addGoldCounter();
    void addControls();
    void addPauseMenu();
    void listenToTouches();
    void setGoldCount(int count);

    Cat* hero() const;
    bool pressLeft(const engine::Vec2& at, Cat* cat);
    bool pressRight(const engine::Vec2& at, Cat* cat);
    bool pressJump(const engine::Vec2& at, Cat* cat);
    void recordFirstSteps();
    // The finger lets go of the control it pressed; the control is released once no finger holds it.
    void letGo(engine::Touch* touch, Cat* cat);
    void release(engine::Sprite* button, Cat* cat);
    void releaseAll();
    void hideHint(bool& shown, int tag);

    GameTime* gameTime = nullptr;
    engine::Sprite* leftButton = nullptr;
    engine::Sprite* rightButton = nullptr;
    engine::Sprite* jumpButton = nullptr;
    bool leftHeld = false;
    bool rightHeld = false;
    bool jumpHeld = false;
    // The control each finger pressed, by touch id, until it slides off or lifts.
    std::map<int, engine::Sprite*> pressedBy;
    engine::MenuItemSprite* magicBook = nullptr;
    MyButton* strategyButton = nullptr;
    engine::Label* goldLabel = nullptr;
    int goldTarget = 0;
    engine::ProgressTimer* missionProgress = nullptr;
};

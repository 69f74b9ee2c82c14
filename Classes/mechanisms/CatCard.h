#pragma once

#include <string>

#include "base/Rect.h"
#include "base/Size.h"
#include "scene/Node.h"

namespace engine {
class Event;
class PhysicsBody;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

class MapLayer;

// A cat card dropped by a dissolved cat head, a child of the level's tile map. It falls (or
// first rises to a marked height), is tapped to be shown large, and a second tap sends it into
// the card book.
class CatCard : public engine::Node {
public:
    enum FALL_TYPE {
        FALL_DOWN = 0,
        FALL_UP = 1,
    };
    enum STATE {
        STATE_MOVING = 0,
        STATE_RESTING = 1,
        STATE_GROWING = 2,
        STATE_SHOWN = 3,
    };

    static CatCard* create(int cardId, const std::string& cardName, FALL_TYPE fallType);
    virtual bool init(int cardId, const std::string& cardName, FALL_TYPE fallType);
    ~CatCard() override;

    // The picture's size.
    const engine::Size& getContentSize() const override;
    // In the coordinates of the card's parent.
    engine::Rect getCardRect() const;

    void fallToFloor();
    void checkSpeed(float dt);
    void removeBody(float dt);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    int getState() const { return state; }
    int getCardId() const { return cardId; }
    FALL_TYPE getFallType() const { return fallType; }

protected:
    CatCard() = default;

private:
    void fall();
    void rise();
    void growToCentre();
    void flyToBook();
    void recordCard();
    void storeCard();
    MapLayer* mapLayer() const;
    void askTipOnce(int tipId) const;

    int state = STATE_MOVING;
    engine::Sprite* cardSprite = nullptr;
    int cardId = 0;
    FALL_TYPE fallType = FALL_DOWN;
    std::string cardName;
    engine::PhysicsBody* body = nullptr;
    engine::TouchListener* touchListener = nullptr;
    FALL_TYPE createFallType = FALL_DOWN;
};

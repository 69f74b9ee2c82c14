#pragma once

#include "base/Rect.h"
#include "core/Global.h"
#include "scene/Node.h"

namespace engine {
class Event;
class PhysicsBody;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

class Light;
class MapLayer;
class UILayer;

// A dropped card that teaches its spell, a child of the level's tile map. It falls onto the
// floors, becomes tappable once at rest, and its book page leads to the learning.
class MagicCard : public engine::Node {
public:
    static MagicCard* create(Global::MAGIC_TYPE type);
    virtual bool init(Global::MAGIC_TYPE type);
    ~MagicCard() override;

    void fallToFloor();
    void checkSpeed(float dt);
    void removeBody(float dt);
    // In the coordinates of the card's parent.
    engine::Rect getCardRect() const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The card flies into the HUD's magic book and the spell is learnt.
    void putToBook();

protected:
    MagicCard() = default;

private:
    void learnMagic();
    void recordMagic();
    void showBookGuide(UILayer* ui);

    MapLayer* mapLayer() const;
    UILayer* hud() const;
    void askTipOnce(int tipId) const;

    Global::MAGIC_TYPE type = Global::MAGIC_SEED;
    engine::Sprite* picture = nullptr;
    engine::PhysicsBody* body = nullptr;
    engine::TouchListener* touchListener = nullptr;
};

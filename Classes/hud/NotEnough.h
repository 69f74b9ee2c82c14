#pragma once

#include "scene/Node.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The not-enough popup of the shop and the walkthrough panel: a currency's icon and "不足!". It
// takes every touch; a tap on its panel shrinks and fades it away.
class NotEnough : public engine::Node {
public:
    // Kinds of currency: 1 gold, 2 diamonds, 3 cards, 4 balls.
    static NotEnough* create(int kind);
    virtual bool init(int kind);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void callback();

    int getKind() const { return kind; }
    bool isClosing() const { return closing; }
    engine::Node* getPanel() const { return panel; }

protected:
    NotEnough() = default;

private:
    void swallowTouches();

    int kind = 0;
    bool closing = false;
    engine::Node* panel = nullptr;
};

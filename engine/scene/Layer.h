#pragma once

#include "scene/Node.h"

namespace engine {

class Event;
class Touch;

// A full-window node placed by its bottom-left corner, with touch handlers for the game to bind.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Layer();
};

}  // namespace engine

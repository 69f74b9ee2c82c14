#pragma once

#include <functional>

#include "input/EventListener.h"

namespace engine {

class Event;
class Touch;

// Receives one finger at a time. onTouchBegan returning true claims the touch: only claimers
// hear its moves, end and cancel. A swallowing claimer keeps the touch from later listeners.
class TouchListener : public EventListener {
public:
    static TouchListener* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

protected:
    TouchListener();

private:
    bool _swallowTouches = false;
};

}  // namespace engine

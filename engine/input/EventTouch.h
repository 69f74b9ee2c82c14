#pragma once

#include <vector>

#include "input/Event.h"

namespace engine {

class Touch;

// A touch event; each finger is dispatched on its own, so it carries one touch.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, Touch* touch);

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

}  // namespace engine

/*
 * Builds a touch event from its phase and one touch.
 */
#include "input/EventTouch.h"

namespace engine {

EventTouch::EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), _code(code), _touches{touch} {}

}  // namespace engine

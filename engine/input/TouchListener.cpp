/*
 * Creates listeners of the one-by-one touch type, handed out autoreleased with empty handlers.
 */
#include "input/TouchListener.h"

namespace engine {

TouchListener::TouchListener() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

}  // namespace engine

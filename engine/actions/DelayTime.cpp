/*
 * Builds the autoreleased pause; when init fails, the object is deleted and null returned.
 */
#include "actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    if (action->initWithDuration(duration)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

}  // namespace engine

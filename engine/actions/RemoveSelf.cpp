/*
 * Detaches the target from its parent in a single update.
 */
#include "actions/RemoveSelf.h"

#include "scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    if (action->init(cleanup)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

// With cleanup this stops the running action itself, so no member should be used after the call.
void RemoveSelf::update(float) { _target->removeFromParentAndCleanup(_cleanup); }

}  // namespace engine

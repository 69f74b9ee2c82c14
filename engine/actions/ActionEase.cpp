/*
 * Keeps the clock for an inner action that is itself never stepped here, only started, updated
 * with curved time and stopped.
 */
#include "actions/ActionEase.h"

#include "base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ease: null action");
        return false;
    }
    if (!ActionInterval::initWithDuration(action->getDuration())) {
        return false;
    }
    setRetained(_inner, action);
    return true;
}

ActionEase::~ActionEase() { clearRetained(_inner); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::update(float t) { _inner->update(ease(t)); }

void ActionEase::stop() {
    // The inner action stops first, while this one still has its target.
    _inner->stop();
    ActionInterval::stop();
}

}  // namespace engine

/*
 * Drives a progress timer's percentage from whatever it shows at start to a fixed value.
 */
#include "actions/ProgressTo.h"

#include "base/Log.h"
#include "nodes/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    if (action->initWithDuration(duration, percentage)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ProgressTo::initWithDuration(float duration, float percentage) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _to = percentage;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = dynamic_cast<ProgressTimer*>(target);
    // With another type of target there is no percentage to read; _from keeps its old value, which
    // update does not use while _timer is null.
    if (!_timer) {
        log("action: ProgressTo needs a ProgressTimer target");
        return;
    }
    // Taken at start, so a clone or a rerun continues from the current percentage.
    _from = _timer->getPercentage();
}

void ProgressTo::update(float t) {
    if (_timer) {
        _timer->setPercentage(_from + (_to - _from) * t);
    }
}

ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

}  // namespace engine

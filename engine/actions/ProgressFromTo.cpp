/*
 * Drives a progress timer's percentage along a straight line between two values fixed at creation,
 * whatever the timer shows when the action starts.
 */
#include "actions/ProgressFromTo.h"

#include "base/Log.h"
#include "nodes/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    if (action->initWithDuration(duration, fromPercentage, toPercentage)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _from = fromPercentage;
    _to = toPercentage;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A target of another type leaves this null; that is logged once per start, and update then
    // changes nothing.
    _timer = dynamic_cast<ProgressTimer*>(target);
    if (!_timer) {
        log("action: ProgressFromTo needs a ProgressTimer target");
    }
}

void ProgressFromTo::update(float t) {
    if (_timer) {
        // From 20 to 80, t = 0.5 gives 50. An easing that passes t = 1.1 gives 86, as t is not
        // clamped here.
        _timer->setPercentage(_from + (_to - _from) * t);
    }
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

}  // namespace engine

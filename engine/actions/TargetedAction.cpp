/*
 * Wraps an action and passes start, step, update and stop on to it, but starts it with a stored
 * node in place of the target it is given. Both the node and the action are retained at init and
 * released in the destructor.
 */
#include "actions/TargetedAction.h"

#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    auto* targeted = new TargetedAction();
    if (targeted->initWithTarget(target, action)) {
        targeted->autorelease();
        return targeted;
    }
    delete targeted;
    return nullptr;
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!target || !action) {
        log("targeted action: needs a node and an action");
        return false;
    }
    if (!ActionInterval::initWithDuration(action->getDuration())) {
        return false;
    }
    setRetained(_forcedTarget, target);
    setRetained(_action, action);
    return true;
}

TargetedAction::~TargetedAction() {
    clearRetained(_action);
    clearRetained(_forcedTarget);
}

bool TargetedAction::isDone() const { return !_firstTick && _action->isDone(); }

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The passed target goes to the base class only.
    _action->startWithTarget(_forcedTarget);
}

void TargetedAction::step(float dt) {
    accumulate(dt);
    // The action gets dt unchanged and does its own timing, so a wrapped sequence can pass time
    // between its actions.
    _action->step(dt);
}

void TargetedAction::update(float t) { _action->update(t); }

void TargetedAction::stop() {
    _action->stop();
    ActionInterval::stop();
}

// The copy gets a cloned action but the same node.
TargetedAction* TargetedAction::clone() const { return create(_forcedTarget, _action->clone()); }

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* inverse = _action->reverse();
    return inverse ? create(_forcedTarget, inverse) : nullptr;
}

}  // namespace engine

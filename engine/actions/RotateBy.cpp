/*
 * Captures the target's rotation at the start and sets the rotation from that value and the
 * progress on each update, so rounding errors do not add up.
 */
#include "actions/RotateBy.h"

#include "scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    if (action->initWithDuration(duration, degrees)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _angle = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle = target->getRotation();
}

// From 30 with an angle of 90, progress 0.5 gives 75; progress past 1 turns beyond the end.
void RotateBy::update(float t) { _target->setRotation(_startAngle + _angle * t); }

RotateBy* RotateBy::clone() const { return create(_duration, _angle); }

RotateBy* RotateBy::reverse() const { return create(_duration, -_angle); }

}  // namespace engine

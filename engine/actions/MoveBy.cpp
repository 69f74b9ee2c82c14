/*
 * Moves a node by the difference between the offset due at t and the one already applied.
 */
#include "actions/MoveBy.h"

#include "scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    if (action->initWithDuration(duration, delta)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A rerun has to count from zero, or its first step would undo the previous move.
    _applied = Vec2::ZERO;
}

void MoveBy::update(float t) {
    // For a distance of 100, t = 0.25 and then 0.5 give offsets 25 and 50, so the second step adds
    // 25.
    const Vec2 offset = _delta * t;
    _target->setPosition(_target->getPosition() + (offset - _applied));
    _applied = offset;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

}  // namespace engine

/*
 * Turns a destination into a distance at start and leaves the hopping to JumpBy.
 */
#include "actions/JumpTo.h"

#include "scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    if (action->initWithDuration(duration, position, height, jumps)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // The distance depends on where the target stands, so it stays zero until startWithTarget.
    if (!JumpBy::initWithDuration(duration, Vec2::ZERO, height, jumps)) {
        return false;
    }
    _endPosition = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    // From (10, 0) to (100, 0) this is (90, 0). Worked out anew at each start, so a rerun still
    // ends at the same point.
    _delta = _endPosition - target->getPosition();
    JumpBy::startWithTarget(target);
}

JumpTo* JumpTo::clone() const { return create(_duration, _endPosition, _height, _jumps); }

}  // namespace engine

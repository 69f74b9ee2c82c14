/*
 * Turns a destination into a distance at start and leaves the stepping to MoveBy.
 */
#include "actions/MoveTo.h"

#include "scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    if (action->initWithDuration(duration, position)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    // Zero stands in until the target's position is known; getDelta returns it before the first
    // start.
    if (!MoveBy::initWithDuration(duration, Vec2::ZERO)) {
        return false;
    }
    _endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    // From (30, 0) to (100, 0) this is (70, 0), recomputed at each start.
    _delta = _endPosition - target->getPosition();
    MoveBy::startWithTarget(target);
}

MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }

}  // namespace engine

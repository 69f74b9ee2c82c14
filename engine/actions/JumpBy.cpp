/*
 * Lays parabolic hops over a straight line, working out the whole offset for t and adding only
 * what is new.
 */
#include "actions/JumpBy.h"

#include <cmath>

#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    if (action->initWithDuration(duration, delta, height, jumps)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 0) {
        log("action: negative number of jumps %d", jumps);
        return false;
    }
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without this, a second run would begin by taking back the first run's offset.
    _applied = Vec2::ZERO;
}

void JumpBy::update(float t) {
    const float hops = t * static_cast<float>(_jumps);
    const float f = hops - std::floor(hops);
    // 4f(1 - f) is 0 at both ends of a hop and 1 in its middle. With height 50 and 2 jumps, t =
    // 0.25 gives f = 0.5 and adds 50; t = 1 gives f = 0, so the jump lands on _delta.
    const Vec2 offset(_delta.x * t, _delta.y * t + 4 * _height * f * (1 - f));
    _target->setPosition(_target->getPosition() + (offset - _applied));
    _applied = offset;
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }

// The height keeps its sign: the way back hops upwards too.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

}  // namespace engine

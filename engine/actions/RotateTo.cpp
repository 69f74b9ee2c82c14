/*
 * Reduces the way to the requested angle to a signed turn when the action starts, then adds a
 * share of that turn to the start angle on each update. The turn depends on the target's rotation,
 * so startWithTarget has to run before update.
 */
#include "actions/RotateTo.h"

#include <cmath>

#include "scene/Node.h"

namespace engine {

namespace {

constexpr float kFullTurn = 360;
constexpr float kHalfTurn = 180;

// The turn from one angle to another within [-180, 180].
float shorterTurn(float from, float to) {
    // fmod keeps the sign of the difference, so one correction is enough: 350 to 10 gives -340,
    // then 20, and the target ends at 370.
    float turn = std::fmod(to - from, kFullTurn);
    if (turn > kHalfTurn) {
        turn -= kFullTurn;
    } else if (turn < -kHalfTurn) {
        turn += kFullTurn;
    }
    return turn;
}

}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    if (action->initWithDuration(duration, degrees)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _endAngle = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle = target->getRotation();
    _turn = shorterTurn(_startAngle, _endAngle);
}

void RotateTo::update(float t) { _target->setRotation(_startAngle + _turn * t); }

RotateTo* RotateTo::clone() const { return create(_duration, _endAngle); }

}  // namespace engine

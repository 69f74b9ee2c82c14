/*
 * Keeps a timed action's clock and turns it into the fraction passed to update().
 */
#include "actions/ActionInterval.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(duration >= 0)) {
        log("action: negative duration %f", static_cast<double>(duration));
        return false;
    }
    _duration = duration;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

// Without the first-tick test a zero duration would be done before it ever updated.
bool ActionInterval::isDone() const { return !_firstTick && _elapsed >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void ActionInterval::accumulate(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = dt;
    } else {
        _elapsed += dt;
    }
}

void ActionInterval::step(float dt) {
    accumulate(dt);
    // A zero duration skips the division. With a duration of 2, an elapsed 0.5 gives 0.25 and 3
    // gives 1, while _elapsed keeps the extra 1 for getLeftover().
    const float t = _duration > 0 ? std::min(1.0f, _elapsed / _duration) : 1.0f;
    update(std::max(0.0f, t));
}

}  // namespace engine

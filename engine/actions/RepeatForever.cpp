/*
 * Feeds each step to an inner action and restarts it whenever it reports done, carrying unused
 * time into the next round. step drives the rounds and startRound begins each one, so
 * startWithTarget has to come before step. _roundRunning tells stop whether the inner action still
 * needs stopping, and the generation number tells step that a call into the inner action has
 * stopped this one.
 */
#include "actions/RepeatForever.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* repeat = new RepeatForever();
    if (repeat->initWithAction(action)) {
        repeat->autorelease();
        return repeat;
    }
    delete repeat;
    return nullptr;
}

bool RepeatForever::initWithAction(FiniteTimeAction* action) {
    if (!action) {
        log("repeat forever: null action");
        return false;
    }
    if (!ActionInterval::initWithDuration(action->getDuration())) {
        return false;
    }
    setRetained(_inner, action);
    return true;
}

RepeatForever::~RepeatForever() { clearRetained(_inner); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startRound();
}

void RepeatForever::startRound() {
    _roundElapsed = 0;
    _roundRunning = true;
    _inner->startWithTarget(_target);
}

void RepeatForever::step(float dt) {
    accumulate(dt);
    const unsigned generation = getGeneration();
    float time = dt;
    for (;;) {
        _roundElapsed += time;
        _inner->step(time);
        if (generation != getGeneration() || !_inner->isDone()) {
            return;
        }
        // The time left over counts from the whole round, not just this step: with a duration of
        // 1, steps of 0.75 and 0.5 give 1.25 and leave 0.25.
        const float given = _roundElapsed;
        time = std::max(0.0f, given - _inner->getDuration());
        // Cleared before the stop so that a nested stop() of this action does not stop the inner
        // one again.
        _roundRunning = false;
        _inner->stop();
        if (generation != getGeneration()) {
            return;
        }
        startRound();
        // Without this a round that used none of the time would restart within this step
        // without end.
        if (time >= given) {
            return;
        }
    }
}

void RepeatForever::stop() {
    if (_roundRunning) {
        _roundRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* inverse = _inner->reverse();
    return inverse ? create(inverse) : nullptr;
}

}  // namespace engine

/*
 * Starts a list of actions together and drives each one until it ends, through step or, under an
 * easing, through update. _running holds one flag for each action, in the same order:
 * startWithTarget sets it, and finishAction or stop clears it, so an action that has ended is
 * skipped. The generation number shows whether a call into an action has stopped the spawn, in
 * which case step and update return at once.
 */
#include "actions/Spawn.h"

#include <algorithm>

#include "actions/ActionList.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "base/Log.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list;
    return collectActions(actions, "spawn", list) ? create(list) : nullptr;
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    if (spawn->initWithActions(actions)) {
        spawn->autorelease();
        return spawn;
    }
    delete spawn;
    return nullptr;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

bool Spawn::initWithActions(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log("spawn: no actions");
        return false;
    }
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        duration = std::max(duration, action->getDuration());
    }
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _actions = actions;
    // All flags start clear, so a stop before the first start reaches no action.
    _running.assign(_actions.size(), false);
    return true;
}

bool Spawn::isDone() const {
    // No flag is set before the first start either, so the flags alone are not enough.
    return !_firstTick && std::none_of(_running.begin(), _running.end(), [](bool running) { return running; });
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < _actions.size(); ++i) {
        _running[i] = true;
        _actions.at(i)->startWithTarget(target);
    }
}

bool Spawn::finishAction(size_t index, unsigned generation) {
    // Cleared before the stop so that a stop of the spawn from inside does not stop the action
    // twice.
    _running[index] = false;
    _actions.at(index)->stop();
    return generation == getGeneration();
}

void Spawn::step(float dt) {
    accumulate(dt);
    const unsigned generation = getGeneration();
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions.at(i);
        action->step(dt);
        if (generation != getGeneration()) {
            return;
        }
        if (action->isDone() && !finishAction(i, generation)) {
            return;
        }
    }
}

void Spawn::update(float t) {
    const unsigned generation = getGeneration();
    const float time = t * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions.at(i);
        const float duration = action->getDuration();
        const bool reached = time >= duration;
        // With durations 1 and 4, progress 0.5 is time 2: the short action gets its end state and
        // is stopped, the long one gets 0.5. The longest actions are not finished here, so they
        // stay running until stop, even past progress 1.
        if (duration > 0 && (!reached || duration >= _duration)) {
            action->update(time / duration);
        } else if (reached) {
            action->update(1);
            // If the update stopped the spawn, stop has already dealt with this action and
            // finishing it would stop it a second time.
            if (generation == getGeneration()) {
                finishAction(i, generation);
            }
        }
        if (generation != getGeneration()) {
            return;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_running[i]) {
            _running[i] = false;
            _actions.at(i)->stop();
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const { return create(cloneActions(_actions)); }

Spawn* Spawn::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* inverse = action->reverse();
        if (!inverse) {
            return nullptr;
        }
        if (action->getDuration() < _duration) {
            // With durations 1 and 3 the short action ran from 0 to 1, so its reverse waits 2 and
            // runs from 2 to 3.
            inverse = Sequence::createWithTwoActions(DelayTime::create(_duration - action->getDuration()), inverse);
        }
        reversed.pushBack(inverse);
    }
    return create(reversed);
}

}  // namespace engine

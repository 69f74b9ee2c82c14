/*
 * Plays a list of actions in order, driven either by step, which passes on time and lets each
 * action say when it is done, or by update, which works out an action's share from its duration.
 * _current marks the running action for both, and finishCurrent is what moves it to the next one.
 * A call into an action may stop the sequence, so the generation number is compared before going
 * on.
 */
#include "actions/Sequence.h"

#include <algorithm>

#include "actions/ActionList.h"
#include "base/Log.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list;
    return collectActions(actions, "sequence", list) ? create(list) : nullptr;
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    if (sequence->initWithActions(actions)) {
        sequence->autorelease();
        return sequence;
    }
    delete sequence;
    return nullptr;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

bool Sequence::initWithActions(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log("sequence: no actions");
        return false;
    }
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        duration += action->getDuration();
    }
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _actions = actions;
    // The size means that none runs, so a stop before the first start reaches no action.
    _current = _actions.size();
    return true;
}

// The index alone would call a sequence done before its first start.
bool Sequence::isDone() const { return !_firstTick && _current >= _actions.size(); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStart = 0;
    startCurrent();
}

void Sequence::startCurrent() {
    _currentElapsed = 0;
    _actions.at(_current)->startWithTarget(_target);
}

bool Sequence::finishCurrent(unsigned generation) {
    FiniteTimeAction* action = _actions.at(_current);
    // Moved on first, so a stop of this sequence from inside does not stop the action twice.
    ++_current;
    _currentStart += action->getDuration();
    action->stop();
    // A sequence stopped by that call must not start its next action.
    if (generation != getGeneration()) {
        return false;
    }
    if (_current < _actions.size()) {
        startCurrent();
    }
    return true;
}

void Sequence::step(float dt) {
    accumulate(dt);
    const unsigned generation = getGeneration();
    float time = dt;
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions.at(_current);
        _currentElapsed += time;
        action->step(time);
        if (generation != getGeneration() || !action->isDone()) {
            return;
        }
        // With durations 1, 0 and 2, a step of 1.25 leaves 0.25 for the instant, which uses none,
        // and so 0.25 for the third action. The limit at zero covers an action that is done before
        // its duration is used up.
        time = std::max(0.0f, _currentElapsed - action->getDuration());
        if (!finishCurrent(generation)) {
            return;
        }
    }
}

void Sequence::update(float t) {
    const unsigned generation = getGeneration();
    const float time = t * _duration;
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions.at(_current);
        const float duration = action->getDuration();
        const bool reached = time >= _currentStart + duration;
        const bool last = _current + 1 == _actions.size();
        // With durations 1 and 3, progress 0.5 is time 2: the first action is finished below and
        // the second gets (2 - 1) / 3. A last action that takes time is not finished here, so it
        // stays current until stop.
        if (duration > 0 && (!reached || last)) {
            action->update((time - _currentStart) / duration);
            return;
        }
        if (!reached) {
            return;
        }
        action->update(1);
        if (generation != getGeneration() || !finishCurrent(generation)) {
            return;
        }
    }
}

void Sequence::stop() {
    if (_current < _actions.size()) {
        FiniteTimeAction* action = _actions.at(_current);
        // Moved to the end first for the same reason as in finishCurrent.
        _current = _actions.size();
        action->stop();
    }
    ActionInterval::stop();
}

Sequence* Sequence::clone() const { return create(cloneActions(_actions)); }

Sequence* Sequence::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* inverse = (*it)->reverse();
        if (!inverse) {
            return nullptr;
        }
        reversed.pushBack(inverse);
    }
    return create(reversed);
}

}  // namespace engine

/*
 * Plays an inner action for a number of rounds, driven by step with elapsed time or by update with
 * a fraction. Both ways share the round counter and end a round through finishRound, which starts
 * the next. Calls into the inner action can stop this repeat, so the generation is noted first and
 * compared afterwards; once it differs, the loops leave without touching the rounds.
 */
#include "actions/Repeat.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    if (repeat->initWithAction(action, times)) {
        repeat->autorelease();
        return repeat;
    }
    delete repeat;
    return nullptr;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action || times == 0) {
        log("repeat: needs an action and at least one round");
        return false;
    }
    if (!ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times))) {
        return false;
    }
    setRetained(_inner, action);
    _times = times;
    return true;
}

Repeat::~Repeat() { clearRetained(_inner); }

bool Repeat::isDone() const { return !_firstTick && _roundsDone >= _times; }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _roundsDone = 0;
    startRound();
}

void Repeat::startRound() {
    _roundElapsed = 0;
    _roundRunning = true;
    _inner->startWithTarget(_target);
}

bool Repeat::finishRound(unsigned generation) {
    // Cleared before the inner stop, so a stop() of this repeat arriving during that call does not
    // stop the inner action twice.
    _roundRunning = false;
    ++_roundsDone;
    _inner->stop();
    if (generation != getGeneration()) {
        return false;
    }
    if (_roundsDone < _times) {
        startRound();
    }
    return true;
}

void Repeat::step(float dt) {
    accumulate(dt);
    const unsigned generation = getGeneration();
    float time = dt;
    while (_roundRunning) {
        _roundElapsed += time;
        _inner->step(time);
        if (generation != getGeneration() || !_inner->isDone()) {
            return;
        }
        // With rounds of 1, a step of 0.3 at 0.9 elapsed leaves 0.2 for the next round.
        time = std::max(0.0f, _roundElapsed - _inner->getDuration());
        if (!finishRound(generation)) {
            return;
        }
    }
}

void Repeat::update(float t) {
    const unsigned generation = getGeneration();
    // Counted in rounds, so the last one ends at exactly 1 when t does.
    const float rounds = t * static_cast<float>(_times);
    while (_roundRunning) {
        const float done = static_cast<float>(_roundsDone);
        const bool reached = rounds >= done + 1;
        const bool last = _roundsDone + 1 == _times;
        // With 3 rounds, t = 0.5 is 1.5 rounds: the first is completed and the second gets 0.5.
        // The last round is not finished here, so t = 1.1 passes it 1.3. An inner action of zero
        // length skips this and gets a single update(1) once its round is reached.
        if (_inner->getDuration() > 0 && (!reached || last)) {
            _inner->update(rounds - done);
            return;
        }
        if (!reached) {
            return;
        }
        _inner->update(1);
        if (generation != getGeneration() || !finishRound(generation)) {
            return;
        }
    }
}

void Repeat::stop() {
    if (_roundRunning) {
        // Cleared first, so a nested stop() skips the inner action.
        _roundRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inverse = _inner->reverse();
    return inverse ? create(inverse, _times) : nullptr;
}

}  // namespace engine

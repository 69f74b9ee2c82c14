#pragma once

#include "actions/FiniteTimeAction.h"

namespace engine {

// An action with a duration. Each step adds dt to the elapsed time (the first step takes
// the whole dt) and updates with min(1, elapsed / duration); it is done once the elapsed
// time reaches the duration, a zero duration at its first step. Subclasses override
// update(t) and, where they keep state, startWithTarget and stop.
class ActionInterval : public FiniteTimeAction {
public:
    // False for a negative (or NaN) duration.
    bool initWithDuration(float duration);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    float getElapsed() const { return _elapsed; }
    // Time past the end, handed on by sequences and repeats.
    float getLeftover() const { return _elapsed > _duration ? _elapsed - _duration : 0; }

protected:
    ActionInterval() = default;

    // The time keeping of step(), for subclasses that step their parts themselves.
    void accumulate(float dt);

    float _elapsed = 0;
    bool _firstTick = true;
};

}  // namespace engine

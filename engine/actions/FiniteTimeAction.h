/*
 * Gives actions a duration and narrows clone and reverse to finite ones, so Repeat can wrap the
 * results.
 */
#pragma once

#include "actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    // Null when there is no inverse, so check before use.
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float _duration = 0;
};

}  // namespace engine

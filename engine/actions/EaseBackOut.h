#pragma once

#include "actions/ActionEase.h"

namespace engine {

// Overshoots the end a little and settles back, like something thrown into place.
class EaseBackOut : public ActionEase {
public:
    // Null, with a log line, for a null action.
    static EaseBackOut* create(ActionInterval* action);

    EaseBackOut* clone() const override;
    // EaseBackIn of the reversed action, which retraces the same path; null when the action
    // has no reverse.
    ActionEase* reverse() const override;

protected:
    EaseBackOut() = default;

    float ease(float t) const override;
};

}  // namespace engine

#pragma once

#include "actions/ActionEase.h"

namespace engine {

// Backs off a little before it starts, like a run-up.
class EaseBackIn : public ActionEase {
public:
    // Null, with a log line, for a null action.
    static EaseBackIn* create(ActionInterval* action);

    EaseBackIn* clone() const override;
    // EaseBackOut of the reversed action, which retraces the same path; null when the action
    // has no reverse.
    ActionEase* reverse() const override;

protected:
    EaseBackIn() = default;

    float ease(float t) const override;
};

}  // namespace engine

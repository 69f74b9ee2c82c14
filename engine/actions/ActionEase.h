#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Runs an action on a curve: the inner action gets update(ease(t)) instead of update(t),
// over the same duration.
class ActionEase : public ActionInterval {
public:
    // False, with a log line, for a null action.
    virtual bool initWithAction(ActionInterval* action);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionEase() = default;

    // Maps the linear time to the inner action's time; may leave [0, 1] between the ends.
    virtual float ease(float t) const = 0;

    ActionInterval* _inner = nullptr;
};

}  // namespace engine

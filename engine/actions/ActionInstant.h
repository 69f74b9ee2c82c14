#pragma once

#include "actions/FiniteTimeAction.h"

namespace engine {

// An action that does its work at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;

    bool _done = false;
};

}  // namespace engine

#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Runs an action on another node than its own target, for sequences that move several
// nodes. It keeps that node alive while it exists.
class TargetedAction : public ActionInterval {
public:
    // Null, with a log line, for a null node or action.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    virtual bool initWithTarget(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    TargetedAction* clone() const override;
    // The reversed action on the same node; null when it has no reverse.
    TargetedAction* reverse() const override;

    Node* getForcedTarget() const { return _forcedTarget; }
    FiniteTimeAction* getAction() const { return _action; }

protected:
    TargetedAction() = default;

private:
    Node* _forcedTarget = nullptr;
    FiniteTimeAction* _action = nullptr;
};

}  // namespace engine

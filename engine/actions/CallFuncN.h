#pragma once

#include <functional>

#include "actions/ActionInstant.h"

namespace engine {

// Calls a function with the action's target, once, at its first step. The function may
// remove or stop its node.
class CallFuncN : public ActionInstant {
public:
    // Null, with a log line, for an empty function.
    static CallFuncN* create(const std::function<void(Node*)>& function);
    virtual bool initWithFunction(const std::function<void(Node*)>& function);

    void update(float t) override;
    CallFuncN* clone() const override;
    // An instant has no direction: the same call.
    CallFuncN* reverse() const override { return clone(); }

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> _function;
};

}  // namespace engine

#pragma once

#include <functional>

#include "actions/ActionInstant.h"

namespace engine {

// Calls a function, once, at its first step.
class CallFunc : public ActionInstant {
public:
    // Null, with a log line, for an empty function.
    static CallFunc* create(const std::function<void()>& function);
    virtual bool initWithFunction(const std::function<void()>& function);

    void update(float t) override;
    CallFunc* clone() const override;
    // An instant has no direction: the same call.
    CallFunc* reverse() const override { return clone(); }

protected:
    CallFunc() = default;

private:
    std::function<void()> _function;
};

}  // namespace engine

/*
 * Wraps a callable in an instant action and lets clones be built from the same callable.
 */
#include "actions/CallFunc.h"

#include "base/Log.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    if (action->initWithFunction(function)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool CallFunc::initWithFunction(const std::function<void()>& function) {
    // Refused here because update calls without a check, and calling an empty std::function throws
    // std::bad_function_call.
    if (!function) {
        log("action: CallFunc without a function");
        return false;
    }
    _function = function;
    return true;
}

void CallFunc::update(float) { _function(); }

CallFunc* CallFunc::clone() const { return create(_function); }

}  // namespace engine

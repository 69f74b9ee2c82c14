/*
 * Hands the action's target to a stored callable; the node is looked up at the call, so a clone
 * works with its own target.
 */
#include "actions/CallFuncN.h"

#include "base/Log.h"

namespace engine {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* action = new CallFuncN();
    if (action->initWithFunction(function)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& function) {
    // Update calls without a check, so an empty function must not get past this point.
    if (!function) {
        log("action: CallFuncN without a function");
        return false;
    }
    _function = function;
    return true;
}

void CallFuncN::update(float) { _function(_target); }

CallFuncN* CallFuncN::clone() const { return create(_function); }

}  // namespace engine

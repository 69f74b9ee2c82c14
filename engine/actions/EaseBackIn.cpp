/*
 * Bends an inner action's progress along a cubic that dips below 0 before rising to 1.
 */
#include "actions/EaseBackIn.h"

#include "actions/EaseBackOut.h"

namespace engine {

namespace {

// Must equal the constant in EaseBackOut.cpp, or a reversed ease would not retrace the path.
constexpr double kOvershoot = 1.70158;

}  // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ease = new EaseBackIn();
    if (ease->initWithAction(action)) {
        ease->autorelease();
        return ease;
    }
    delete ease;
    return nullptr;
}

// In double, so that the curve gives exactly 1 at t = 1.
float EaseBackIn::ease(float t) const {
    const double u = t;
    // At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088: still behind the start.
    return static_cast<float>(u * u * ((kOvershoot + 1) * u - kOvershoot));
}

EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }

ActionEase* EaseBackIn::reverse() const {
    ActionInterval* inverse = _inner->reverse();
    return inverse ? EaseBackOut::create(inverse) : nullptr;
}

}  // namespace engine

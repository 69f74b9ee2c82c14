/*
 * Bends an inner action's progress along a cubic that rises above 1 and comes back to it.
 */
#include "actions/EaseBackOut.h"

#include "actions/EaseBackIn.h"

namespace engine {

namespace {

// Must equal the constant in EaseBackIn.cpp, or a reversed ease would not retrace the path.
constexpr double kOvershoot = 1.70158;

}  // namespace

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut();
    if (ease->initWithAction(action)) {
        ease->autorelease();
        return ease;
    }
    delete ease;
    return nullptr;
}

// In double, so that the curve gives exactly 1 at t = 1.
float EaseBackOut::ease(float t) const {
    const double u = t - 1.0;
    // At t = 0.5, u is -0.5 and the result 0.25 * 0.35079 + 1, about 1.088: already past the end.
    return static_cast<float>(u * u * ((kOvershoot + 1) * u + kOvershoot) + 1);
}

EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* inverse = _inner->reverse();
    return inverse ? EaseBackIn::create(inverse) : nullptr;
}

}  // namespace engine

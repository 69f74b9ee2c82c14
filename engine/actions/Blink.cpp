/*
 * Turns progress into a square wave on the target's visibility, and puts back on stop the state
 * saved at start.
 */
#include "actions/Blink.h"

#include <cmath>

#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

namespace {

constexpr float kShownFrom = 0.5f;

}  // namespace

Blink* Blink::create(float duration, int blinks) {
    auto* action = new Blink();
    if (action->initWithDuration(duration, blinks)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool Blink::initWithDuration(float duration, int blinks) {
    if (blinks < 0) {
        log("action: negative number of blinks %d", blinks);
        return false;
    }
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _blinks = blinks;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    // Only the fraction of phase counts. With 2 blinks, t = 0.2 gives 0.4, hidden; t = 0.4 gives
    // 0.8, shown; t = 1 gives 2, whose fraction 0 hides the target until stop restores it.
    const float phase = t * static_cast<float>(_blinks);
    _target->setVisible(phase - std::floor(phase) > kShownFrom);
}

void Blink::stop() {
    if (_target) {
        _target->setVisible(_originalVisible);
    }
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(_duration, _blinks); }

}  // namespace engine

/*
 * An action that sets its target to a fresh random offset from a stored start position on each
 * update, and restores that position when stopped. startWithTarget has to store the position
 * before update or stop can use it.
 */
#include "stage/Shake.h"

#include <cstdlib>
#include <new>

#include "scene/Node.h"

using namespace engine;

namespace {

const float kRandomRange = 2147483648.0f;

}  // namespace

float fgRangeRand(float min, float max) {
    // A draw of 1073741824 gives r = 0.5, so the range -4 to 0 yields -2.
    const float r = static_cast<float>(std::rand()) / kRandomRange;
    return r * (max - min) + min;
}

Shake* Shake::create(float duration, float strength) { return create(duration, strength, strength); }

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    auto* shake = new (std::nothrow) Shake();
    if (shake != nullptr && shake->initWithDuration(duration, strengthX, strengthY)) {
        shake->autorelease();
        return shake;
    }
    delete shake;
    return nullptr;
}

bool Shake::initWithDuration(float duration, float x, float y) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    strengthX = x;
    strengthY = y;
    return true;
}

Shake* Shake::clone() const { return create(getDuration(), strengthX, strengthY); }

Shake* Shake::reverse() const { return create(getDuration(), -strengthX, -strengthY); }

void Shake::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    initialX = target->getPositionX();
    initialY = target->getPositionY();
}

void Shake::update(float) {
    // Offsets count from the stored start, so they never add up to a drift. Strength 10 allows -10
    // to 10 across and -10 to 0 in height.
    const float dx = fgRangeRand(-strengthX, strengthX);
    const float dy = fgRangeRand(-strengthY, 0);
    getTarget()->setPosition(initialX + dx, initialY + dy);
}

void Shake::stop() {
    // Restored before the base class stops the action, while the target can still be read.
    if (Node* target = getTarget()) {
        target->setPosition(initialX, initialY);
    }
    ActionInterval::stop();
}

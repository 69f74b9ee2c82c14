/*
 * Reuses the scaling of ScaleTo by turning factors into an end scale each time the action starts.
 */
#include "actions/ScaleBy.h"

#include "base/Log.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    if (action->initWithDuration(duration, factorX, factorY)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ScaleBy::initWithDuration(float duration, float factorX, float factorY) {
    if (!ScaleTo::initWithDuration(duration, factorX, factorY)) {
        return false;
    }
    // Kept apart from _endX and _endY, which each start overwrites; clone, reverse and a second
    // start need the factors themselves.
    _factorX = factorX;
    _factorY = factorY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base start has to read the start scale first: a scale of 2 with a factor of 1.5 ends at
    // 3, and a second run from there at 4.5.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0 || _factorY == 0) {
        log("action: a scale by zero has no reverse");
        return nullptr;
    }
    return create(_duration, 1 / _factorX, 1 / _factorY);
}

}  // namespace engine

/*
 * Reads the target's scale at the start and blends each axis from it to the end scale on each
 * update. The start and end fields are open to derived classes, which may replace the end scale
 * after startWithTarget and before the first update.
 */
#include "actions/ScaleTo.h"

#include "scene/Node.h"

namespace engine {

namespace {

// Exact at both ends, so a finished scale is the requested value to the bit.
float between(float from, float to, float t) { return from * (1 - t) + to * t; }

}  // namespace

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    if (action->initWithDuration(duration, scaleX, scaleY)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

// From 1 to 3, progress 0.25 gives 0.75 + 0.75 = 1.5; the blend has no limit, so progress past 1
// overshoots.
void ScaleTo::update(float t) { _target->setScale(between(_startX, _endX, t), between(_startY, _endY, t)); }

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

}  // namespace engine

/*
 * Reads the target's colour at the start and sets a shifted colour from it on each update, so
 * rounding to whole channel values does not build up.
 */
#include "actions/TintBy.h"

#include "actions/ChannelBlend.h"
#include "scene/Node.h"

namespace engine {

namespace {

uint8_t shifted(uint8_t from, int16_t delta, float t) {
    // The goal is formed in float because it can leave the range of a channel: 200 shifted by 100
    // aims at 300, which a uint8_t would wrap to 44.
    return blendChannel(from, static_cast<float>(from) + static_cast<float>(delta), t);
}

}  // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    if (action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _deltaRed = deltaRed;
    _deltaGreen = deltaGreen;
    _deltaBlue = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromColor = target->getColor();
}

void TintBy::update(float t) {
    _target->setColor(Color3B(shifted(_fromColor.r, _deltaRed, t), shifted(_fromColor.g, _deltaGreen, t),
                              shifted(_fromColor.b, _deltaBlue, t)));
}

TintBy* TintBy::clone() const { return create(_duration, _deltaRed, _deltaGreen, _deltaBlue); }

TintBy* TintBy::reverse() const {
    // A channel that hit its limit does not come back to its old value: 200 shifted by 100 ends at
    // 255, and the reverse takes it to 155.
    return create(_duration, static_cast<int16_t>(-_deltaRed), static_cast<int16_t>(-_deltaGreen),
                  static_cast<int16_t>(-_deltaBlue));
}

}  // namespace engine

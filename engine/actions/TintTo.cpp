/*
 * Blends each colour channel from the value the target has at the start to a fixed one. An update
 * works from the stored start colour and not the current one, so rounding does not build up and
 * updates do not depend on each other.
 */
#include "actions/TintTo.h"

#include "actions/ChannelBlend.h"
#include "scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    if (action->initWithDuration(duration, color)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    // A run does not change this, so clone can pass it on as it is.
    _toColor = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromColor = target->getColor();
}

void TintTo::update(float t) {
    _target->setColor(Color3B(blendChannel(_fromColor.r, _toColor.r, t), blendChannel(_fromColor.g, _toColor.g, t),
                              blendChannel(_fromColor.b, _toColor.b, t)));
}

TintTo* TintTo::clone() const { return create(_duration, _toColor); }

}  // namespace engine

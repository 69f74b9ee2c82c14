/*
 * Blends a node's opacity between a value read at start and the requested one.
 */
#include "actions/FadeTo.h"

#include "actions/ChannelBlend.h"
#include "scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    if (action->initWithDuration(duration, opacity)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so the fade continues from whatever opacity earlier actions
    // left.
    _fromOpacity = target->getOpacity();
}

// From 255 to 0, t = 0.5 gives 127.5, which rounds to 128.
void FadeTo::update(float t) { _target->setOpacity(blendChannel(_fromOpacity, _toOpacity, t)); }

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }

}  // namespace engine

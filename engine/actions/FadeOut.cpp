/*
 * Fixes FadeTo's end value at 0 and leaves the fading to it.
 */
#include "actions/FadeOut.h"

#include "actions/FadeIn.h"

namespace engine {

namespace {

constexpr uint8_t kEndOpacity = 0;

}  // namespace

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    if (action->initWithDuration(duration, kEndOpacity)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

FadeOut* FadeOut::clone() const { return create(_duration); }

// Ends at 255, not at the opacity this fade happened to begin from.
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

}  // namespace engine

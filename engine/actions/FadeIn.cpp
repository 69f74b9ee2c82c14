/*
 * Fixes FadeTo's end value at 255 and leaves the fading to it.
 */
#include "actions/FadeIn.h"

#include "actions/FadeOut.h"

namespace engine {

namespace {

constexpr uint8_t kEndOpacity = 255;

}  // namespace

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    if (action->initWithDuration(duration, kEndOpacity)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

FadeIn* FadeIn::clone() const { return create(_duration); }

// Ends at 0, not at the opacity this fade happened to begin from.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

}  // namespace engine

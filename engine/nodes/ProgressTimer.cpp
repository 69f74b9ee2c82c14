/*
 * Keeps a retained sprite and a clamped percentage, and takes the sprite's content size whenever
 * the sprite is replaced. Creation goes through initWithSprite() to the same setter that later
 * changes use.
 */
#include "nodes/ProgressTimer.h"

#include <algorithm>

#include "nodes/Sprite.h"

namespace engine {

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

ProgressTimer::~ProgressTimer() { clearRetained(_sprite); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The size is read only when the sprite changes: setting the same one again leaves the content
    // size as it is.
    if (sprite == _sprite) {
        return;
    }
    setRetained(_sprite, sprite);
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN fails both comparisons and lands on the minimum.
    if (!(percentage >= kMinPercentage)) {
        percentage = kMinPercentage;
    }
    _percentage = std::min(percentage, kMaxPercentage);
}

}  // namespace engine

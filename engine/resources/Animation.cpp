/*
 * Builds frame animations out of a frame list, a delay and a loop count. Creation and cloning
 * share one factory, so both hand out autoreleased objects that a caller must retain to keep.
 */
#include "resources/Animation.h"

#include "resources/SpriteFrame.h"

namespace engine {

Animation* Animation::create() { return createWithSpriteFrames(Vector<SpriteFrame*>(), 0, 1); }

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    auto* animation = new Animation();
    if (animation->initWithSpriteFrames(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops) {
    _frames = frames;
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    return true;
}

// The clone refers to the same sprite frames; only the list and the timing are its own.
Animation* Animation::clone() const { return createWithSpriteFrames(_frames, _delayPerUnit, _loops); }

// For example, 4 frames at 0.25 with 2 loops last 2.0. No frames or zero loops give 0.
float Animation::getDuration() const { return getTotalDelayUnits() * _delayPerUnit * static_cast<float>(_loops); }

}  // namespace engine

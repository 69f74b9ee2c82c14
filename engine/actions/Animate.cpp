/*
 * Plays an Animation on a Sprite by turning the action's time into a frame index that runs through
 * all loops. The sprite is touched only when that index changes, and starting again forgets the
 * last one shown.
 */
#include "actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "nodes/Sprite.h"
#include "resources/Animation.h"
#include "resources/SpriteFrame.h"

namespace engine {

namespace {

// A frame whose start time the elapsed time reaches to within float noise counts as reached.
constexpr double kFrameEpsilon = 1e-4;

}  // namespace

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    if (animate->initWithAnimation(animation)) {
        animate->autorelease();
        return animate;
    }
    // Not yet autoreleased on this path, so it is deleted directly.
    delete animate;
    return nullptr;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("animate: null animation");
        return false;
    }
    if (!initWithDuration(animation->getDuration())) {
        return false;
    }
    setRetained(_animation, animation);
    return true;
}

Animate::~Animate() { clearRetained(_animation); }

Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const {
    Vector<SpriteFrame*> frames;
    const Vector<SpriteFrame*>& forward = _animation->getFrames();
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) {
        frames.pushBack(*it);
    }
    return create(Animation::createWithSpriteFrames(frames, _animation->getDelayPerUnit(), _animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    // The action still runs for its full duration on such a target, but update() shows nothing.
    if (!_sprite) {
        log("animate: the target is not a sprite");
    }
    // Matches no index, so the first update after a start sets a frame even on a replay.
    _shownIndex = -1;
}

void Animate::update(float t) {
    const Vector<SpriteFrame*>& frames = _animation->getFrames();
    if (!_sprite || frames.empty()) {
        return;
    }
    const size_t count = frames.size();
    const double units = static_cast<double>(count) * std::max(1u, _animation->getLoops());
    // The last frame stands at t = 1, where the remainder below would wrap round to frame 0.
    size_t index = count - 1;
    if (t < 1) {
        // With 4 frames and 2 loops there are 8 units: t = 0.7 gives 5.6, so unit 5, which is
        // frame 1 of the second loop. A product of 2.99995 still counts as 3.
        const double reached = std::floor(static_cast<double>(t) * units + kFrameEpsilon);
        // An ease can pass a t below 0, which must not reach the unsigned cast.
        index = static_cast<size_t>(std::max(0.0, reached)) % count;
    }
    if (static_cast<long>(index) != _shownIndex) {
        _shownIndex = static_cast<long>(index);
        _sprite->setSpriteFrame(frames.at(index));
    }
}

}  // namespace engine

/*
 * Checks the hero's distance each frame and passes the result to setStatus, which alone starts the
 * flame and its sound, stops them again, and acts only on a change.
 */
#include "mechanisms/CastleFire.h"

#include <cmath>
#include <new>

#include "actions/Animate.h"
#include "actions/RepeatForever.h"
#include "audio/AudioEngine.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "resources/AnimationCache.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kTorchFrame = "x0200.png";
const char* const kFlameAnimation = "fire";
const char* const kFlameSound = "sound/s029.mp3";
// Nearer than this the torch burns.
const float kBurnDistance = 2000;

}  // namespace

CastleFire* CastleFire::create() {
    auto* torch = new (std::nothrow) CastleFire();
    if (torch != nullptr && torch->init()) {
        torch->autorelease();
        return torch;
    }
    delete torch;
    return nullptr;
}

bool CastleFire::init() {
    if (!initWithSpriteFrameName(kTorchFrame)) {
        return false;
    }
    scheduleUpdate();
    return true;
}

void CastleFire::update(float) {
    const auto* level = MapLayer::ofMap(getParent());
    const Cat* hero = level ? level->getCat() : nullptr;
    if (!hero) {
        // Without a level or hero the torch keeps its present state.
        return;
    }
    // Only the horizontal distance counts: a hero 1999 to either side lights the torch at whatever
    // height, one at 2000 does not.
    const bool near = std::fabs(hero->getPositionX() - getPositionX()) < kBurnDistance;
    setStatus(near ? STATUS_BURNING : STATUS_OUT);
}

void CastleFire::onExit() {
    setStatus(STATUS_OUT);
    Sprite::onExit();
}

void CastleFire::setStatus(STATUS next) {
    // Without this a burning torch would start another loop each frame and lose the id needed to
    // stop the previous one.
    if (next == status) {
        return;
    }
    const bool effectsOn = UserInfo::getInstance()->isPlayEffectMusic();
    if (next == STATUS_OUT) {
        stopAllActions();
        stopSound();
    } else {
        if (Animation* flame = AnimationCache::getInstance()->getAnimation(kFlameAnimation)) {
            runAction(RepeatForever::create(Animate::create(flame)));
        }
        if (effectsOn) {
            soundId = AudioEngine::getInstance()->playEffect(kFlameSound, true, 1, 0, 1);
        }
    }
    status = next;
}

void CastleFire::stopSound() {
    // 0 also covers a torch lit with effects off, which has no loop to stop.
    if (soundId == 0) {
        return;
    }
    AudioEngine::getInstance()->stopEffect(soundId);
    soundId = 0;
}

/*
 * Maps names to animations and owns a reference to each one, given up when the entry is replaced
 * or removed or the cache is destroyed.
 */
#include "resources/AnimationCache.h"

#include "base/Log.h"
#include "resources/Animation.h"

namespace engine {

namespace {

AnimationCache* sAnimationCache = nullptr;

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!sAnimationCache) {
        sAnimationCache = new AnimationCache();
    }
    return sAnimationCache;
}

void AnimationCache::destroyInstance() {
    delete sAnimationCache;
    sAnimationCache = nullptr;
}

AnimationCache::~AnimationCache() {
    for (auto& entry : _animations) {
        entry.second->release();
    }
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Refused before the map is touched, as a null entry would break the destructor, which
    // releases each entry unchecked.
    if (!animation) {
        log("animation cache: null animation for %s", name.c_str());
        return;
    }
    // For a new name the index operator first creates a null slot, so there is no old animation to
    // replace.
    setRetained(_animations[name], animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    // The pointer is borrowed: a caller that needs it beyond the entry's removal must retain it.
    return it == _animations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) {
        return;
    }
    // Erasing invalidates the iterator, so the pointer is saved first. The entry is gone before
    // the release, which may destroy the animation.
    Animation* old = it->second;
    _animations.erase(it);
    old->release();
}

}  // namespace engine

/*
 * Builds a streak from either a texture file or a texture object. The file variant resolves the
 * name through the director's texture cache and then joins the texture variant, which alone stores
 * the parameters. Without a texture, initialisation fails before any field is changed and create
 * returns null.
 */
#include "nodes/MotionStreak.h"

#include "base/Log.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

namespace engine {

namespace {

// The type of the texture argument selects the initWithFade overload, so both create functions
// share one way of handling success and failure. Takes over the new streak: it is autoreleased on
// success and deleted on failure.
template <class TextureSource>
MotionStreak* createStreak(MotionStreak* streak, float fadeTime, float minSegment, float stroke, const Color3B& color,
                           TextureSource texture) {
    if (streak->initWithFade(fadeTime, minSegment, stroke, color, texture)) {
        streak->autorelease();
        return streak;
    }
    delete streak;
    return nullptr;
}

}  // namespace

MotionStreak::MotionStreak() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

MotionStreak::~MotionStreak() { clearRetained(_texture); }

MotionStreak* MotionStreak::create(float fadeTime, float minSegment, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    return createStreak(new MotionStreak(), fadeTime, minSegment, stroke, color, textureFile);
}

MotionStreak* MotionStreak::create(float fadeTime, float minSegment, float stroke, const Color3B& color,
                                   Texture* texture) {
    return createStreak(new MotionStreak(), fadeTime, minSegment, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fadeTime, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile) {
    // Needs the director's texture cache, so the director must be usable by then.
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(textureFile);
    if (!texture) {
        log("motion streak: no texture %s", textureFile.c_str());
        return false;
    }
    return initWithFade(fadeTime, minSegment, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fadeTime, float minSegment, float stroke, const Color3B& color,
                                Texture* texture) {
    if (!texture) {
        log("motion streak: null texture");
        return false;
    }
    _fadeTime = fadeTime;
    _minSegment = minSegment;
    _stroke = stroke;
    setColor(color);
    // Holds a reference for the streak's lifetime, given back in the destructor.
    setRetained(_texture, texture);
    return true;
}

}  // namespace engine

#include "testing/RegisterResources.h"

#include "base/Rect.h"
#include "base/Vector.h"
#include "resources/Animation.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

namespace engine::testing {

Texture* registerImage(const std::string& path, const Size& size) {
    return Director::getInstance()->getTextureCache()->registerImage(path, size);
}

SpriteFrame* registerSpriteFrame(const std::string& name, const Size& size) {
    Texture* texture = Texture::create(name, size);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, size));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
}

Animation* registerAnimation(const std::string& name, const std::vector<std::string>& frameNames, float delay,
                             unsigned int loops) {
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    Vector<SpriteFrame*> frames;
    for (const std::string& frameName : frameNames) {
        frames.pushBack(frameCache->hasSpriteFrame(frameName) ? frameCache->getSpriteFrameByName(frameName)
                                                              : registerSpriteFrame(frameName, Size::ZERO));
    }
    Animation* animation = Animation::createWithSpriteFrames(frames, delay, loops);
    AnimationCache::getInstance()->addAnimation(animation, name);
    return animation;
}

}  // namespace engine::testing

/*
 * Creates sprites through the base class's initialisers, from a file or from a named sprite frame;
 * a failed one is deleted and null returned.
 */
#include "nodes/NineSliceSprite.h"

#include "resources/SpriteFrame.h"

namespace engine {

NineSliceSprite* NineSliceSprite::create(const std::string& file) {
    auto* sprite = new NineSliceSprite();
    if (sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = new NineSliceSprite();
    if (sprite->initWithSpriteFrameName(name)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

// Read from the frame or the texture rectangle, not the content size, which stretching changes.
Size NineSliceSprite::getOriginalSize() const { return _spriteFrame ? _spriteFrame->getOriginalSize() : _rect.size; }

}  // namespace engine

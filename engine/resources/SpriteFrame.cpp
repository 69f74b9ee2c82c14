/*
 * Builds sprite frames and manages their hold on a texture. The factories funnel into the longest
 * createWithTexture, which initialises a new frame and hands it to the autorelease pool;
 * setTexture takes the texture reference that the destructor gives up.
 */
#include "resources/SpriteFrame.h"

#include "base/Log.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(textureFile);
    if (!texture) {
        log("sprite frame: no texture %s", textureFile.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

// For an untrimmed picture: no rotation, no offset, and the rectangle's size as the original size.
SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        // The caller gets a frame it does not own and must retain it to keep it.
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

bool SpriteFrame::initWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() { clearRetained(_texture); }

// The copy shares the texture but not later changes to the other fields. The name is set
// separately because the factory does not take one.
SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
    copy->_name = _name;
    return copy;
}

void SpriteFrame::setTexture(Texture* texture) { setRetained(_texture, texture); }

}  // namespace engine

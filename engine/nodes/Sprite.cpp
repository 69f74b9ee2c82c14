/*
 * Shows a texture rectangle, taken either from a texture directly or from a sprite frame. The
 * creators pass a new sprite and one initialiser to a shared helper; the initialisers resolve a
 * file or frame name to an object, then go through the same setters that later changes use.
 * Texture and frame are both retained, and the content size follows the rectangle or the frame's
 * original size through setTextureRect().
 */
#include "nodes/Sprite.h"

#include "base/Log.h"
#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

namespace engine {

namespace {

// Turns an initialiser's result into the creators' contract: an autoreleased sprite on success,
// null on failure with the half-made sprite deleted.
template <class Init>
Sprite* createSprite(Sprite* sprite, Init init) {
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Rect wholeTexture(const Texture* texture) { return Rect(Vec2::ZERO, texture->getContentSize()); }

Texture* loadTexture(const std::string& file) {
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) {
        log("sprite: no image %s", file.c_str());
    }
    return texture;
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// Replacing with null releases what is held, through helpers that are not virtual.
Sprite::~Sprite() {
    replaceSpriteFrame(nullptr);
    replaceTexture(nullptr);
}

Sprite* Sprite::create() {
    return createSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return createSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = loadTexture(file);
    // A missing image stops here, before initWithTexture() would log a second line about a null
    // texture.
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture* texture = loadTexture(file);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame || !initWithSpriteFrame(frame)) {
        return false;
    }
    // setSpriteFrame() has just stored the frame's own name; the name used for the lookup replaces
    // it, so this line must come after.
    _spriteFrameName = name;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: null sprite frame");
        return false;
    }
    // Not the virtual init(): a subclass's init may be the one calling this.
    if (!Node::init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) {
        log("sprite: null texture");
        return false;
    }
    return initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) {
        log("sprite: null texture");
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    replaceTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        return;
    }
    setSpriteFrame(frame);
    _spriteFrameName = name;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: null sprite frame");
        return;
    }
    // The frame is retained first, then its name, texture and rectangle are read from it.
    replaceSpriteFrame(frame);
    _spriteFrameName = frame->getName();
    replaceTexture(frame->getTexture());
    // The content size is the original size, not the rectangle's: a 20 x 30 rectangle cut from a
    // 32 x 32 picture gives a 32 x 32 node.
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setTexture(Texture* texture) {
    // Must be worked out before replaceTexture(), which sets _texture. A rectangle set beforehand
    // on an empty sprite counts as showing something: with a 10 x 10 one, the new texture keeps
    // that rectangle.
    const bool showedNothing = !_texture && !_spriteFrame && _rect.size.equals(Size::ZERO);
    replaceTexture(texture);
    if (texture && showedNothing) {
        setTextureRect(wholeTexture(texture));
    }
}

void Sprite::setTexture(const std::string& file) {
    // When the file cannot be loaded, the current texture stays.
    if (Texture* texture = loadTexture(file)) {
        setTexture(texture);
    }
}

// Also clears the rotated flag a frame may have left.
void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::replaceTexture(Texture* texture) { setRetained(_texture, texture); }

void Sprite::replaceSpriteFrame(SpriteFrame* frame) { setRetained(_spriteFrame, frame); }

}  // namespace engine

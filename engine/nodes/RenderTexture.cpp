/*
 * Builds a sprite over a texture made for the requested size, and keeps one flag that pairs each
 * accepted begin() with an end().
 */
#include "nodes/RenderTexture.h"

#include "base/Log.h"
#include "nodes/Sprite.h"
#include "resources/Texture.h"

namespace engine {

namespace {

// The texture is never cached, so its key only names it in logs.
const char* const kTexturePath = "RenderTexture";

}  // namespace

RenderTexture::RenderTexture() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

RenderTexture::~RenderTexture() { clearRetained(_sprite); }

RenderTexture* RenderTexture::create(int width, int height) {
    auto* target = new RenderTexture();
    if (target->initWithWidthAndHeight(width, height)) {
        target->autorelease();
        return target;
    }
    delete target;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    // Zero passes this check; only a negative side is refused here.
    if (width < 0 || height < 0) {
        log("render texture: negative size %d x %d", width, height);
        return false;
    }
    const Size size(static_cast<float>(width), static_cast<float>(height));
    Texture* texture = Texture::create(kTexturePath, size);
    Sprite* sprite = texture ? Sprite::createWithTexture(texture) : nullptr;
    if (!sprite) {
        log("render texture: cannot make its %d x %d picture", width, height);
        return false;
    }
    // Members change only once both objects exist, so a failed call leaves the earlier sprite and
    // size.
    setRetained(_sprite, sprite);
    setContentSize(size);
    return true;
}

void RenderTexture::begin() {
    // Calls do not nest: after begin, begin, end the target is no longer rendering.
    if (_rendering) {
        log("render texture: begin while already rendering");
        return;
    }
    _rendering = true;
}

void RenderTexture::end() {
    if (!_rendering) {
        log("render texture: end without begin");
        return;
    }
    _rendering = false;
}

}  // namespace engine

/*
 * Puts textures, frames and animations made without image files into the engine's caches, where
 * code under test finds them by name. Building an animation falls back on registerSpriteFrame for
 * frames the cache lacks. The PNG helper is separate and touches no cache: it returns raw bytes
 * for code that parses image headers.
 */
#include "testing/RegisterResources.h"

#include <zlib.h>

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
        // Asking the cache first keeps the size of frames registered earlier. A name listed twice
        // is registered on its first turn and looked up on the second.
        frames.pushBack(frameCache->hasSpriteFrame(frameName) ? frameCache->getSpriteFrameByName(frameName)
                                                              : registerSpriteFrame(frameName, Size::ZERO));
    }
    Animation* animation = Animation::createWithSpriteFrames(frames, delay, loops);
    AnimationCache::getInstance()->addAnimation(animation, name);
    return animation;
}

namespace {

void appendBigEndian(std::vector<unsigned char>& out, uint32_t n) {
    // PNG integers go highest byte first: 256 becomes 0, 0, 1, 0.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(n >> shift));
    }
}

}  // namespace

std::vector<unsigned char> pngHeaderBytes(uint32_t width, uint32_t height) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The chunk length counts only the data: 4 bytes of width, 4 of height and 5 of format fields.
    appendBigEndian(png, 13);
    // The CRC covers the chunk type and data but not the length, so the start is taken here, at
    // offset 12.
    const size_t chunkStart = png.size();
    png.insert(png.end(), {'I', 'H', 'D', 'R'});
    appendBigEndian(png, width);
    appendBigEndian(png, height);
    // Bit depth 8, colour type 6 (RGBA), then default compression, filter and no interlacing.
    png.insert(png.end(), {8, 6, 0, 0, 0});
    const uLong crc = crc32(0L, png.data() + chunkStart, static_cast<uInt>(png.size() - chunkStart));
    appendBigEndian(png, static_cast<uint32_t>(crc));
    return png;
}

}  // namespace engine::testing

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Size.h"

namespace engine {
class Animation;
class SpriteFrame;
class Texture;
}  // namespace engine

namespace engine::testing {

// Stand-ins for image files: a texture of that size in the director's texture cache.
Texture* registerImage(const std::string& path, const Size& size);
// The first bytes of a PNG image of that size: the signature and a complete IHDR chunk
// (8-bit RGBA) with its CRC, as much as a header reader needs.
std::vector<unsigned char> pngHeaderBytes(uint32_t width, uint32_t height);
// A frame of that size (on a texture of its own) in the sprite frame cache.
SpriteFrame* registerSpriteFrame(const std::string& name, const Size& size);
// An animation in the animation cache over the named frames; a name not in the frame
// cache yet is registered there as a frame of size 0.
Animation* registerAnimation(const std::string& name, const std::vector<std::string>& frameNames, float delay,
                             unsigned int loops = 1);

}  // namespace engine::testing

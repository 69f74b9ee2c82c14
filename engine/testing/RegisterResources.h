#pragma once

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
// A frame of that size (on a texture of its own) in the sprite frame cache.
SpriteFrame* registerSpriteFrame(const std::string& name, const Size& size);
// An animation in the animation cache over the named frames; a name not in the frame
// cache yet is registered there as a frame of size 0.
Animation* registerAnimation(const std::string& name, const std::vector<std::string>& frameNames, float delay,
                             unsigned int loops = 1);

}  // namespace engine::testing

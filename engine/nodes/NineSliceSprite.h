#pragma once

#include <string>

#include "base/Size.h"
#include "nodes/Sprite.h"

namespace engine {

// A sprite whose picture stretches to any content size while its borders keep their width.
// Nothing is drawn, so stretching is only the size it is given.
class NineSliceSprite : public Sprite {
public:
    // Null when the file is missing.
    static NineSliceSprite* create(const std::string& file);
    // Null (and a log line) when there is no frame of that name.
    static NineSliceSprite* createWithSpriteFrameName(const std::string& name);

    // The picture's own size, before any stretching.
    Size getOriginalSize() const;

protected:
    NineSliceSprite() = default;
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "base/Rect.h"
#include "base/Value.h"

namespace engine::testing {

// A sprite-sheet property list in format 2 (frame, offset, rotated, sourceSize) or 3
// (textureRect, spriteOffset, textureRotated, spriteSourceSize).
class SpriteSheetBuilder {
public:
    explicit SpriteSheetBuilder(int format = 2);

    // Written as metadata.textureFileName; left out when empty.
    SpriteSheetBuilder& texture(const std::string& textureFileName);
    // A source size of 0 x 0 is written as the rectangle's size.
    SpriteSheetBuilder& frame(const std::string& name, const Rect& rect, bool rotated = false,
                              const Vec2& offset = Vec2::ZERO, const Size& sourceSize = Size::ZERO);

    ValueMap build() const;
    std::string text() const;
    const SpriteSheetBuilder& addTo(const std::string& path) const;
    bool writeTo(const std::string& fullPath) const;

private:
    struct Frame {
        std::string name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size sourceSize;
    };

    int _format;
    std::string _textureFileName;
    std::vector<Frame> _frames;
};

}  // namespace engine::testing

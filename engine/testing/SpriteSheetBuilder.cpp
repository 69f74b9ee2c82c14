/*
 * Collects frames and an optional texture name, and turns them into a property-list tree only when
 * asked. Every output method calls build() for a new tree and hands it to a PlistBuilder, so a
 * builder can be written, given more frames and written again.
 */
#include "testing/SpriteSheetBuilder.h"

#include "testing/PlistBuilder.h"

namespace engine::testing {

namespace {

// Any other format number gets the format 2 key names, while the metadata still records the number
// given.
constexpr int kFormatWithTextureKeys = 3;

std::string number(float n) { return Value(n).asString(); }

std::string pairText(float a, float b) { return "{" + number(a) + "," + number(b) + "}"; }

// Nests the pairs as "{{x,y},{width,height}}", with no spaces.
std::string rectText(const Rect& r) {
    return "{" + pairText(r.origin.x, r.origin.y) + "," + pairText(r.size.width, r.size.height) + "}";
}

}  // namespace

SpriteSheetBuilder::SpriteSheetBuilder(int format) : _format(format) {}

SpriteSheetBuilder& SpriteSheetBuilder::texture(const std::string& textureFileName) {
    _textureFileName = textureFileName;
    return *this;
}

SpriteSheetBuilder& SpriteSheetBuilder::frame(const std::string& name, const Rect& rect, bool rotated,
                                              const Vec2& offset, const Size& sourceSize) {
    // The missing source size is settled here: a 10 x 20 rectangle without one is stored with a
    // source size of 10 x 20.
    _frames.push_back({name, rect, rotated, offset, sourceSize.equals(Size::ZERO) ? rect.size : sourceSize});
    return *this;
}

ValueMap SpriteSheetBuilder::build() const {
    const bool textureKeys = _format == kFormatWithTextureKeys;
    ValueMap frames;
    for (const Frame& f : _frames) {
        ValueMap entry;
        entry[textureKeys ? "textureRect" : "frame"] = Value(rectText(f.rect));
        entry[textureKeys ? "spriteOffset" : "offset"] = Value(pairText(f.offset.x, f.offset.y));
        entry[textureKeys ? "textureRotated" : "rotated"] = Value(f.rotated);
        entry[textureKeys ? "spriteSourceSize" : "sourceSize"] =
            Value(pairText(f.sourceSize.width, f.sourceSize.height));
        if (textureKeys) {
            // The size comes from the rectangle as given; a rotated frame does not have its sides
            // swapped.
            entry["spriteSize"] = Value(pairText(f.rect.size.width, f.rect.size.height));
            entry["aliases"] = Value(ValueVector());
        }
        // Frames are keyed by name, so the later of two with one name replaces the earlier.
        frames[f.name] = Value(std::move(entry));
    }
    ValueMap metadata;
    metadata["format"] = Value(_format);
    if (!_textureFileName.empty()) {
        metadata["textureFileName"] = Value(_textureFileName);
    }
    ValueMap sheet;
    sheet["frames"] = Value(std::move(frames));
    sheet["metadata"] = Value(std::move(metadata));
    return sheet;
}

std::string SpriteSheetBuilder::text() const { return PlistBuilder(build()).text(); }

const SpriteSheetBuilder& SpriteSheetBuilder::addTo(const std::string& path) const {
    PlistBuilder(build()).addTo(path);
    return *this;
}

bool SpriteSheetBuilder::writeTo(const std::string& fullPath) const { return PlistBuilder(build()).writeTo(fullPath); }

}  // namespace engine::testing

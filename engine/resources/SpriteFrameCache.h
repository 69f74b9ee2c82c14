#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace engine {

class SpriteFrame;
class Texture;

// Sprite frames by name, read from sprite-sheet property lists (formats 1 and 2: frame,
// offset, rotated, sourceSize; format 3: textureRect, spriteOffset, spriteSourceSize,
// textureRotated, aliases) or added one by one.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // The sheet's texture is metadata.textureFileName beside the plist (else the plist's
    // name with ".png"); a missing texture leaves the frames without one. False when the
    // plist is missing or unreadable; a sheet already read is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Replaces a frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null and a log line when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    bool addSheet(const std::string& plist, Texture* texture, const std::string& textureFile, bool textureGiven);
    std::string sheetKey(const std::string& plist) const;
    Texture* defaultTexture(const std::string& sheetPath, const ValueMap& metadata) const;
    // What a sheet added, so removing it spares frames another source has since replaced.
    using SheetFrames = std::vector<std::pair<std::string, const SpriteFrame*>>;

    bool addFrames(const ValueMap& frames, int format, Texture* texture, SheetFrames& added);
    void addSheetFrame(SpriteFrame* frame, const std::string& name, SheetFrames& added);

    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_map<std::string, SheetFrames> _framesBySheet;
};

}  // namespace engine

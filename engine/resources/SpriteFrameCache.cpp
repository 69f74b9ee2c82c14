/*
 * Loads sprite sheets and keeps their frames by name. Each way of adding a sheet goes through
 * addSheet, which resolves the path, reads the property list, settles the texture and lets
 * addFrames build the frames. Two maps work together: _frames owns a reference per name, while
 * _framesBySheet records which names and frame pointers a sheet brought in. The second map stops a
 * sheet from loading twice and lets it be removed without touching frames that have since replaced
 * its own.
 */
#include "resources/SpriteFrameCache.h"

#include <cstdlib>

#include "base/Log.h"
#include "base/Rect.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrame.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

namespace engine {

namespace {

SpriteFrameCache* sSpriteFrameCache = nullptr;

const char* const kDefaultTextureExtension = ".png";

// The names under which a sheet stores a frame's fields; formats 1 and 2 share one set and format
// 3 has its own.
struct SheetKeys {
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};
const SheetKeys kFormat2Keys = {"frame", "offset", "rotated", "sourceSize"};
const SheetKeys kFormat3Keys = {"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"};

// Reads the numbers of a "{x,y}" or "{{x,y},{w,h}}" text; false unless there are exactly `count`.
bool readNumbers(const std::string& text, float* numbers, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        // Braces and commas are mere separators, so "{{2,4},{30,40}}" gives 2, 4, 30, 40 and the
        // nesting is not checked.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double number = std::strtod(p, &end);
        // Refuses text that is no number, and a number too many before it could be written past
        // the end of the array.
        if (end == p || found == count) {
            return false;
        }
        numbers[found++] = static_cast<float>(number);
        p = end;
    }
    return found == count;
}

bool readRect(const Value& value, Rect& rect) {
    float n[4];
    if (!readNumbers(value.asString(), n, 4)) {
        return false;
    }
    rect.setRect(n[0], n[1], n[2], n[3]);
    return true;
}

// A missing pair reads as zero; a present one must be well formed.
bool readPair(const Value& value, float& first, float& second) {
    first = second = 0;
    if (value.isNull()) {
        return true;
    }
    float n[2];
    if (!readNumbers(value.asString(), n, 2)) {
        return false;
    }
    first = n[0];
    second = n[1];
    return true;
}

// The result refers into the map or to the shared null value, so it must not outlive the map.
const Value& lookup(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

// Keeps the final slash so a file name can be appended directly: "ui/hero.plist" gives "ui/", and
// a bare name gives "".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Only a dot after the last slash starts an extension: "ui/hero.plist" becomes "ui/hero.png", but
// "v1.2/hero" becomes "v1.2/hero.png".
std::string withPngExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + kDefaultTextureExtension;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!sSpriteFrameCache) {
        sSpriteFrameCache = new SpriteFrameCache();
    }
    return sSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    delete sSpriteFrameCache;
    sSpriteFrameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSheet(plist, nullptr, "", false); }

// The true flag makes a null texture count as the caller's choice, so the sheet's default texture
// is not looked up.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    return addSheet(plist, texture, "", true);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addSheet(plist, nullptr, textureFile, false);
}

// The full path serves as the key so that different spellings of one sheet meet in one entry; it
// is "" when the file is not found.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    return FileUtils::getInstance()->fullPathForFilename(plist);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string key = sheetKey(plist);
    return !key.empty() && _framesBySheet.count(key) != 0;
}

bool SpriteFrameCache::addSheet(const std::string& plist, Texture* texture, const std::string& textureFile,
                                bool textureGiven) {
    const std::string key = sheetKey(plist);
    if (key.empty()) {
        log("sprite frames: no sheet %s", plist.c_str());
        return false;
    }
    // A loaded sheet counts as success, and a texture passed with the repeated call is ignored.
    if (_framesBySheet.count(key)) {
        return true;
    }
    // Must stay alive until addFrames is done, since frames and metadata refer into it.
    const ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(key);
    const Value& frames = lookup(sheet, "frames");
    if (frames.getType() != Value::Type::MAP) {
        log("sprite frames: %s has no frames", plist.c_str());
        return false;
    }
    const ValueMap& metadata = lookup(sheet, "metadata").asValueMap();
    const int format = lookup(metadata, "format").asInt();
    if (!textureGiven) {
        texture = textureFile.empty() ? defaultTexture(key, metadata)
                                      : Director::getInstance()->getTextureCache()->addImage(textureFile);
    }
    SheetFrames added;
    // addFrames checks the format before it adds anything, so a refused sheet leaves no frames
    // behind and is not recorded as loaded.
    if (!addFrames(frames.asValueMap(), format, texture, added)) {
        log("sprite frames: %s has the unsupported format %d", plist.c_str(), format);
        return false;
    }
    _framesBySheet[key] = std::move(added);
    return true;
}

// The texture named in the metadata is sought beside the sheet unless its path is absolute.
// Without a name, "/a/ui/hero.plist" leads to "/a/ui/hero.png". A null result does not stop the
// sheet from loading.
Texture* SpriteFrameCache::defaultTexture(const std::string& sheetPath, const ValueMap& metadata) const {
    std::string name = lookup(metadata, "textureFileName").asString();
    if (name.empty()) {
        name = withPngExtension(sheetPath.substr(folderOf(sheetPath).size()));
    }
    const std::string path = FileUtils::isAbsolutePath(name) ? name : folderOf(sheetPath) + name;
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(path);
    if (!texture) {
        log("sprite frames: the sheet %s has no texture %s; its frames have none", sheetPath.c_str(), name.c_str());
    }
    return texture;
}

bool SpriteFrameCache::addFrames(const ValueMap& frames, int format, Texture* texture, SheetFrames& added) {
    if (format != 1 && format != 2 && format != 3) {
        return false;
    }
    const SheetKeys& keys = format == 3 ? kFormat3Keys : kFormat2Keys;
    for (const auto& entry : frames) {
        const ValueMap& data = entry.second.asValueMap();
        Rect rect;
        Vec2 offset;
        Size sourceSize;
        if (!readRect(lookup(data, keys.rect), rect) || !readPair(lookup(data, keys.offset), offset.x, offset.y) ||
            !readPair(lookup(data, keys.sourceSize), sourceSize.width, sourceSize.height)) {
            log("sprite frames: the frame %s is malformed; skipped", entry.first.c_str());
            continue;
        }
        // A missing source size was read as zero; the frame then counts as untrimmed.
        if (sourceSize.width <= 0 || sourceSize.height <= 0) {
            sourceSize = rect.size;
        }
        const bool rotated = lookup(data, keys.rotated).asBool();
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, sourceSize);
        addSheetFrame(frame, entry.first, added);
        // Aliases share the one frame object, which keeps the entry's own name because that is
        // added first.
        for (const Value& alias : lookup(data, "aliases").asValueVector()) {
            addSheetFrame(frame, alias.asString(), added);
        }
    }
    return true;
}

void SpriteFrameCache::addSheetFrame(SpriteFrame* frame, const std::string& name, SheetFrames& added) {
    if (name.empty()) {
        return;
    }
    addSpriteFrame(frame, name);
    // The pointer is stored without a reference of its own; it serves to recognise the frame
    // later.
    added.emplace_back(name, frame);
}

// A frame already held under this name is replaced. The frame's own name is set just once, so
// adding it again under another name does not rename it.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        log("sprite frames: null frame for %s", name.c_str());
        return;
    }
    if (frame->getName().empty()) {
        frame->setName(name);
    }
    setRetained(_frames[name], frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        log("sprite frames: no frame %s", name.c_str());
        return nullptr;
    }
    return it->second;
}

// The sheet the frame came from still counts as loaded, so adding that sheet again does not bring
// the frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        return;
    }
    SpriteFrame* old = it->second;
    // Erased before the release, which may destroy the frame, so the map does not hold a dangling
    // pointer.
    _frames.erase(it);
    old->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesBySheet.find(sheetKey(plist));
    if (it == _framesBySheet.end()) {
        return;
    }
    // Moved out first because the erase destroys the entry.
    const SheetFrames added = std::move(it->second);
    _framesBySheet.erase(it);
    for (const auto& entry : added) {
        auto current = _frames.find(entry.first);
        // If another sheet has since put its own frame under this name, the pointers differ and
        // that frame stays. The recorded pointer is only compared, as its frame may be gone.
        if (current != _frames.end() && current->second == entry.second) {
            removeSpriteFrameByName(entry.first);
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    std::unordered_map<std::string, SpriteFrame*> old;
    // The map is emptied before the first release, so it holds no frame that is being destroyed.
    // Clearing the sheet records as well lets the same sheets be loaded again.
    old.swap(_frames);
    _framesBySheet.clear();
    for (auto& entry : old) {
        entry.second->release();
    }
}

}  // namespace engine

/*
 * Builds a map node from a file: the parser fills a plain description, the tile-set images are
 * found or registered in the texture cache, and the layers are then added as children sharing one
 * list of tile sets. Object groups are kept aside and are not nodes. Layers are later found
 * through a name index that is built on first use and dropped when a layer child changes.
 */
#include "tilemap/TileMap.h"

#include <memory>
#include <utility>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "tilemap/TmxMapInfo.h"
#include "tilemap/TmxParser.h"

namespace engine {

namespace {

// Shared by all maps and raised without a lock, so maps have to be made and changed on one thread.
uint64_t sLayersStamps = 0;

// Handed to the parser for tile sets kept in files of their own. It fails only when the path
// cannot be resolved; an empty file counts as read and is then refused by the parser as malformed.
bool readMapFile(const std::string& path, std::string* contents) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        return false;
    }
    *contents = files->getStringFromFile(fullPath);
    return true;
}

// False for a zero or negative side, and for NaN as well.
bool hasArea(const Size& size) { return size.width > 0 && size.height > 0; }

}  // namespace

// The list of tile sets starts empty but not null, so getTileSets can be called before a file is
// loaded.
TileMap::TileMap() : _tileSets(std::make_shared<const TileLayer::TileSets>()), _layersStamp(++sLayersStamps) {
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
}

TileMap* TileMap::create(const std::string& tmxFile) {
    auto* map = new TileMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

bool TileMap::initWithTMXFile(const std::string& tmxFile) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    if (fullPath.empty()) {
        log("tmx: %s not found", tmxFile.c_str());
        return false;
    }
    TmxMapInfo info;
    // The full path is the base against which the parser resolves tile-set files and images. The
    // parser logs its own failures, so none is logged again here.
    TmxParser parser(fullPath, readMapFile);
    if (!parser.parse(FileUtils::getInstance()->getStringFromFile(fullPath), &info)) {
        return false;
    }
    _mapSize = info.mapSize;
    _tileSize = info.tileSize;
    _properties = std::move(info.properties);
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
    // This call fills in image paths and sizes, so it has to run before the tile sets are moved
    // into the shared list, which is constant from then on.
    const std::vector<Texture*> textures = loadTileSetImages(fullPath, &info.tileSets);
    _tileSets = std::make_shared<const TileLayer::TileSets>(std::move(info.tileSets));
    // Uses the tile size and shared tile sets stored above. The sets in info have been moved away
    // by now; only its layers are read.
    if (!addLayers(info, textures)) {
        return false;
    }
    for (ObjectGroupInfo& group : info.objectGroups) {
        _objectGroups.pushBack(TileObjectGroup::create(std::move(group)));
    }
    return true;
}

// A tile-set image the file gives no size for is read for its size (its PNG header), since
// the tiles are cut from the image by that size.
std::vector<Texture*> TileMap::loadTileSetImages(const std::string& tmxPath, std::vector<TileSetInfo>* tileSets) const {
    FileUtils* files = FileUtils::getInstance();
    TextureCache* cache = Director::getInstance()->getTextureCache();
    std::vector<Texture*> textures;
    for (TileSetInfo& tileSet : *tileSets) {
        Texture* texture = nullptr;
        if (!tileSet.imagePath.empty()) {
            // The path becomes the cache key, so it is made relative to the asset root before any
            // lookup.
            tileSet.imagePath = files->relativeToAssetRoot(tileSet.imagePath);
            const bool sized = hasArea(tileSet.imageSize);
            // An image already in the cache is used as it is. Otherwise a size from the file is
            // enough to register it, and without one the image has to be loaded.
            texture = cache->getTextureForKey(tileSet.imagePath);
            if (!texture) {
                texture = sized ? cache->registerImage(tileSet.imagePath, tileSet.imageSize)
                                : cache->addImage(tileSet.imagePath);
            }
            if (!sized && texture) {
                tileSet.imageSize = texture->getContentSize();
            }
            // A missing image with a known size is only logged, and the map still loads.
            if (sized && !files->isFileExist(tileSet.imagePath)) {
                log("tmx: %s: tile set '%s' image %s not found", tmxPath.c_str(), tileSet.name.c_str(),
                    tileSet.imagePath.c_str());
            }
            if (!hasArea(tileSet.imageSize)) {
                log("tmx: %s: the size of tile set '%s' image %s is unknown; its tiles cannot be cut", tmxPath.c_str(),
                    tileSet.name.c_str(), tileSet.imagePath.c_str());
            }
        }
        // Null entries are pushed too, as the list must stay in step with the tile sets; TileLayer
        // refuses lists of different lengths.
        textures.push_back(texture);
    }
    return textures;
}

bool TileMap::addLayers(const TmxMapInfo& info, const std::vector<Texture*>& textures) {
    for (size_t i = 0; i < info.layers.size(); ++i) {
        TileLayer* layer = TileLayer::create(info.layers[i], _tileSize, _tileSets, textures);
        if (!layer) {
            return false;
        }
        addChild(layer, static_cast<int>(i));
    }
    return true;
}

TileLayer* TileMap::getLayer(const std::string& name) const {
    // This test has to precede the shortcut below: after a change of children, _lastFound may
    // still lead to a layer that is gone, until indexLayers clears it.
    if (!_layersIndexed) {
        indexLayers();
    }
    if (_lastFound && _lastFound->first == name) {
        return _lastFound->second;
    }
    auto it = _layersByName.find(name);
    if (it == _layersByName.end()) {
        return nullptr;
    }
    // Points at the entry inside the map. Entries of an unordered_map stay in place when it grows,
    // so the pointer holds until the index is cleared. A failed search is not remembered.
    _lastFound = &*it;
    return it->second;
}

void TileMap::indexLayers() const {
    // Reset together with the map, since it points into it.
    _lastFound = nullptr;
    _layersByName.clear();
    for (Node* child : getChildren()) {
        if (auto* layer = dynamic_cast<TileLayer*>(child)) {
            // emplace does not replace an existing key, so of two layers with one name the earlier
            // child is kept.
            _layersByName.emplace(layer->getLayerName(), layer);
        }
    }
    _layersIndexed = true;
}

// Children of other types leave the index and the stamp alone. The index is only marked stale
// here, so a run of changes costs one rebuild at the next lookup.
void TileMap::childrenChanged(Node* child) {
    if (dynamic_cast<TileLayer*>(child)) {
        _layersIndexed = false;
        _layersStamp = ++sLayersStamps;
    }
}

TileObjectGroup* TileMap::getObjectGroup(const std::string& name) const {
    for (TileObjectGroup* group : _objectGroups) {
        if (group->getGroupName() == name) {
            return group;
        }
    }
    return nullptr;
}

Value TileMap::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

}  // namespace engine

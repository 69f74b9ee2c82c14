#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "base/Vector.h"
#include "scene/Node.h"
#include "tilemap/TileLayer.h"
#include "tilemap/TileObjectGroup.h"
#include "tilemap/TileSetInfo.h"

namespace engine {

class Texture;
struct TmxMapInfo;

// A map made in the Tiled editor, as a node of the map's pixel size anchored at its
// bottom-left corner. Its tile layers are children whose z is their index among the
// file's tile layers. Tile-set images enter the texture cache under their path beside the
// map, sized as the file says (the image file need not exist then), or by the image's own
// header when the file gives no size.
class TileMap : public Node {
public:
    // Null, after one log line, when the file is missing, malformed or not an orthogonal map.
    static TileMap* create(const std::string& tmxFile);
    virtual bool initWithTMXFile(const std::string& tmxFile);

    // In tiles.
    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    // The first tile layer of that name, or null; the same for object groups.
    TileLayer* getLayer(const std::string& name) const;
    // Rises whenever a tile layer comes, leaves or moves in the children's order; no two maps
    // ever hold the same stamp, so a layer found by name stands while the stamp does.
    uint64_t getLayersStamp() const { return _layersStamp; }
    TileObjectGroup* getObjectGroup(const std::string& name) const;
    const Vector<TileObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const;
    // Image paths are the texture-cache keys.
    const std::vector<TileSetInfo>& getTileSets() const { return *_tileSets; }

protected:
    TileMap();

    void childrenChanged(Node* child) override;

private:
    std::vector<Texture*> loadTileSetImages(const std::string& tmxPath, std::vector<TileSetInfo>* tileSets) const;
    bool addLayers(const TmxMapInfo& info, const std::vector<Texture*>& textures);
    void indexLayers() const;

    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    std::shared_ptr<const TileLayer::TileSets> _tileSets;
    Vector<TileObjectGroup*> _objectGroups;
    // Tile tests look layers up by name many times a frame, so the first layer of each name
    // is kept here; a layer coming, leaving or moving in the children's order empties it.
    mutable std::unordered_map<std::string, TileLayer*> _layersByName;
    mutable bool _layersIndexed = false;
    uint64_t _layersStamp;
    // The last entry found: a level's tests mostly ask for its floor layer, over and over, and
    // comparing one name costs less than hashing it.
    mutable const std::pair<const std::string, TileLayer*>* _lastFound = nullptr;
};

}  // namespace engine

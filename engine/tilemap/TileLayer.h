#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Value.h"
#include "scene/Node.h"
#include "tilemap/TileFlags.h"
#include "tilemap/TileLayerInfo.h"
#include "tilemap/TileSetInfo.h"

namespace engine {

class Sprite;
class Texture;

// One tile layer of a map. Cells are addressed as Vec2(column, row) with row 0 at the top;
// the layer's own origin is its bottom-left corner. A cell's sprite exists only once asked
// for; removing that sprite empties the cell.
class TileLayer : public Node {
public:
    using TileSets = std::vector<TileSetInfo>;

    // textures holds one entry (possibly null) for each tile set.
    static TileLayer* create(const TileLayerInfo& info, const Size& mapTileSize,
                             std::shared_ptr<const TileSets> tileSets, const std::vector<Texture*>& textures);
    virtual bool initWithInfo(const TileLayerInfo& info, const Size& mapTileSize,
                              std::shared_ptr<const TileSets> tileSets, const std::vector<Texture*>& textures);
    ~TileLayer() override;

    const std::string& getLayerName() const { return _layerName; }
    // Columns × rows.
    const Size& getLayerSize() const { return _layerSize; }
    const Size& getMapTileSize() const { return _mapTileSize; }
    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const;

    // The tile without its flip bits, which go to flags when asked for; 0 outside the layer.
    // Inline: every walking enemy tests several cells a frame.
    uint32_t getTileGIDAt(const Vec2& cell, uint32_t* flags = nullptr) const {
        size_t index = 0;
        const uint32_t gid = cellIndex(cell, &index) ? _gids[index] : 0;
        if (flags) {
            *flags = tileFlagsOf(gid);
        }
        return tileGIDWithoutFlags(gid);
    }
    // The GID may carry flip bits; 0 empties the cell. Ignored outside the layer.
    void setTileGID(uint32_t gid, const Vec2& cell);
    // The cell's sprite, made on the first request; null for an empty cell or outside.
    Sprite* getTileAt(const Vec2& cell);
    // The bottom-left corner of the cell in the layer's coordinates.
    Vec2 getPositionAt(const Vec2& cell) const;

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    TileLayer();

private:
    // False outside the layer.
    bool cellIndex(const Vec2& cell, size_t* index) const {
        // Written so that NaN lands outside too.
        if (!(cell.x >= 0 && cell.x < _layerSize.width && cell.y >= 0 && cell.y < _layerSize.height)) {
            return false;
        }
        *index = static_cast<size_t>(cell.y) * _columns + static_cast<size_t>(cell.x);
        return true;
    }
    // Index into the tile sets of the set holding the tile, or -1.
    int tileSetIndexFor(uint32_t gid) const;
    Sprite* makeTileSprite(uint32_t gid) const;
    void showTile(Sprite* sprite, size_t index, uint32_t gid) const;
    void forgetTileSprite(const Node* sprite);

    std::string _layerName;
    Size _layerSize;
    Size _mapTileSize;
    size_t _columns = 0;
    std::vector<uint32_t> _gids;
    ValueMap _properties;
    std::shared_ptr<const TileSets> _tileSets;
    std::vector<Texture*> _textures;
    std::unordered_map<size_t, Sprite*> _spriteByCell;
    std::unordered_map<const Node*, size_t> _cellBySprite;
};

}  // namespace engine

/*
 * Keeps a grid of GIDs as the record of what the layer holds and makes sprites from it on request.
 * Creation checks the grid against the tile sets and textures, then takes its own reference to the
 * textures. A sprite once made is listed in two maps, cell to sprite and sprite to cell, which
 * have to change together. Changing a GID updates a sprite that exists, and removing a sprite
 * clears its GID and both entries before the node lets the child go.
 */
#include "tilemap/TileLayer.h"

#include <cmath>
#include <utility>

#include "base/Log.h"
#include "nodes/Sprite.h"
#include "resources/Texture.h"
#include "tilemap/TileFlags.h"

namespace engine {

namespace {

// A tile mirrored about its diagonal is turned a quarter, and maybe mirrored, about its
// centre: these are the four turns that give the diagonal flip combined with the others.
struct DiagonalTurn {
    // The horizontal and vertical bits that go with the diagonal one; they select the row and are
    // not applied again as flips.
    uint32_t otherFlags;
    float rotation;
    bool flippedX;
};
// A GID of 0xA0000005 carries the horizontal and diagonal bits, so tile 5 takes the second row:
// turned by 90 and not mirrored.
constexpr DiagonalTurn kDiagonalTurns[] = {
    {0, 270, true},
    {kTileFlippedHorizontally, 90, false},
    {kTileFlippedVertically, 270, false},
    {kTileFlippedHorizontally | kTileFlippedVertically, 90, true},
};

const DiagonalTurn& diagonalTurnFor(uint32_t flags) {
    const uint32_t others = flags & (kTileFlippedHorizontally | kTileFlippedVertically);
    for (const DiagonalTurn& turn : kDiagonalTurns) {
        if (turn.otherFlags == others) {
            return turn;
        }
    }
    // The four rows cover each combination of the two masked bits, so the loop has found a match
    // before this point.
    return kDiagonalTurns[0];
}

}  // namespace

// The anchor makes the offset given to setPosition the place of the layer's bottom-left corner.
// Cascading lets the layer's own opacity and colour reach the tile sprites, which are its
// children.
TileLayer::TileLayer() {
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

TileLayer::~TileLayer() {
    // Gives back the references taken in initWithInfo. After a failed init the list is still
    // empty, so nothing is released that was not retained.
    for (Texture* texture : _textures) {
        if (texture) {
            texture->release();
        }
    }
}

TileLayer* TileLayer::create(const TileLayerInfo& info, const Size& mapTileSize,
                             std::shared_ptr<const TileSets> tileSets, const std::vector<Texture*>& textures) {
    auto* layer = new TileLayer();
    if (layer->initWithInfo(info, mapTileSize, std::move(tileSets), textures)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TileLayer::initWithInfo(const TileLayerInfo& info, const Size& mapTileSize,
                             std::shared_ptr<const TileSets> tileSets, const std::vector<Texture*>& textures) {
    const auto columns = static_cast<size_t>(info.layerSize.width);
    const auto rows = static_cast<size_t>(info.layerSize.height);
    // These tests come before any member is set. One index serves both tile sets and textures, so
    // the lists must be equally long, and the cell lookups rely on a full grid: 10 columns by 5
    // rows need exactly 50 GIDs.
    if (!tileSets || textures.size() != tileSets->size() || info.gids.size() != columns * rows) {
        log("tile layer '%s': tiles or tile sets do not match its size", info.name.c_str());
        return false;
    }
    _layerName = info.name;
    _layerSize = info.layerSize;
    _mapTileSize = mapTileSize;
    _columns = columns;
    _gids = info.gids;
    _properties = info.properties;
    _tileSets = std::move(tileSets);
    _textures = textures;
    // Sprites may be made long after loading, so the layer holds its own reference to each texture
    // until it is destroyed.
    for (Texture* texture : _textures) {
        if (texture) {
            texture->retain();
        }
    }
    setName(info.name);
    setContentSize(Size(info.layerSize.width * mapTileSize.width, info.layerSize.height * mapTileSize.height));
    setPosition(info.offset);
    setVisible(info.visible);
    setOpacity(info.opacity);
    return true;
}

Value TileLayer::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

// Rows count down from the top while y grows upward, so the row is turned over: with 5 rows of
// 32-pixel tiles, row 0 lies at y 128 and row 4 at y 0. The cell is not checked against the
// layer's bounds.
Vec2 TileLayer::getPositionAt(const Vec2& cell) const {
    const float column = std::floor(cell.x);
    const float row = std::floor(cell.y);
    return Vec2(column * _mapTileSize.width, (_layerSize.height - 1 - row) * _mapTileSize.height);
}

Sprite* TileLayer::getTileAt(const Vec2& cell) {
    size_t index = 0;
    if (!cellIndex(cell, &index) || tileGIDWithoutFlags(_gids[index]) == 0) {
        return nullptr;
    }
    auto it = _spriteByCell.find(index);
    // Later requests return the same sprite, so changes a caller made to it are kept.
    if (it != _spriteByCell.end()) {
        return it->second;
    }
    Sprite* sprite = makeTileSprite(_gids[index]);
    showTile(sprite, index, _gids[index]);
    // The maps hold plain pointers and do not keep the sprite alive; the child list does. Both
    // entries are needed, since setTileGID looks up by cell and removal by sprite.
    _spriteByCell[index] = sprite;
    _cellBySprite[sprite] = index;
    Node::addChild(sprite, 0);
    return sprite;
}

void TileLayer::setTileGID(uint32_t gid, const Vec2& cell) {
    size_t index = 0;
    if (!cellIndex(cell, &index)) {
        log("tile layer '%s': setTileGID outside the layer at (%g, %g)", _layerName.c_str(), cell.x, cell.y);
        return;
    }
    // The grid is written first, so a cell without a sprite needs no more work: getTileAt will
    // build one from the new GID.
    _gids[index] = gid;
    auto it = _spriteByCell.find(index);
    if (it == _spriteByCell.end()) {
        return;
    }
    Sprite* sprite = it->second;
    if (tileGIDWithoutFlags(gid) == 0) {
        // The removal goes through this class's override, which erases both map entries, so the
        // iterator must not be used afterwards.
        removeChild(sprite, true);
        return;
    }
    // The new tile may belong to another set, whose rectangles refer to another image, so the
    // texture is changed before showTile sets the rectangle.
    const int tileSet = tileSetIndexFor(gid);
    Texture* texture = tileSet >= 0 ? _textures[static_cast<size_t>(tileSet)] : nullptr;
    if (texture && texture != sprite->getTexture()) {
        sprite->setTexture(texture);
    }
    showTile(sprite, index, gid);
}

// Picks the set with the highest firstGid that is not above the tile, whatever order the sets are
// in. With sets starting at 1 and 65, tile 64 gives the first and tile 65 the second; a tile below
// each firstGid gives -1.
int TileLayer::tileSetIndexFor(uint32_t gid) const {
    const uint32_t tile = tileGIDWithoutFlags(gid);
    int found = -1;
    for (size_t i = 0; i < _tileSets->size(); ++i) {
        const uint32_t first = (*_tileSets)[i].firstGid;
        if (first <= tile && (found < 0 || first > (*_tileSets)[static_cast<size_t>(found)].firstGid)) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

Sprite* TileLayer::makeTileSprite(uint32_t gid) const {
    const int tileSet = tileSetIndexFor(gid);
    Texture* texture = tileSet >= 0 ? _textures[static_cast<size_t>(tileSet)] : nullptr;
    Sprite* sprite = nullptr;
    if (texture) {
        sprite = Sprite::createWithTexture(texture, (*_tileSets)[static_cast<size_t>(tileSet)].getRectForGID(gid));
    }
    // A tile of a set without an image still gets a sprite of its cell's size.
    return sprite ? sprite : Sprite::create();
}

void TileLayer::showTile(Sprite* sprite, size_t index, uint32_t gid) const {
    const int tileSet = tileSetIndexFor(gid);
    const Rect rect =
        tileSet >= 0 ? (*_tileSets)[static_cast<size_t>(tileSet)].getRectForGID(gid) : Rect(Vec2::ZERO, _mapTileSize);
    // The rectangle goes first because the diagonal case below reads the content size that follows
    // from it.
    sprite->setTextureRect(rect);
    // The index is taken apart again into a cell: with 10 columns, index 23 is column 3, row 2.
    const Vec2 corner = getPositionAt(Vec2(static_cast<float>(index % _columns), static_cast<float>(index / _columns)));
    const uint32_t flags = tileFlagsOf(gid);
    if (flags & kTileFlippedDiagonally) {
        const DiagonalTurn& turn = diagonalTurnFor(flags);
        const Size& size = sprite->getContentSize();
        // Turned a quarter, the tile is as wide as it was high.
        sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // The sprite is placed by its centre here. A tile 32 wide and 48 high covers 48 by 32 once
        // turned, so its centre lies at (24, 16) from the corner.
        sprite->setPosition(corner + Vec2(size.height / 2, size.width / 2));
        sprite->setRotation(turn.rotation);
        sprite->setFlippedX(turn.flippedX);
        sprite->setFlippedY(false);
        return;
    }
    // Anchor, rotation and flips are all set again, since a sprite reused by setTileGID may still
    // carry the turn of an earlier diagonal tile.
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(corner);
    sprite->setRotation(0);
    sprite->setFlippedX((flags & kTileFlippedHorizontally) != 0);
    sprite->setFlippedY((flags & kTileFlippedVertically) != 0);
}

// Empties the cell behind a sprite. A child that is not a tile sprite is not in the map and is
// left alone.
void TileLayer::forgetTileSprite(const Node* sprite) {
    auto it = _cellBySprite.find(sprite);
    if (it == _cellBySprite.end()) {
        return;
    }
    _gids[it->second] = 0;
    _spriteByCell.erase(it->second);
    _cellBySprite.erase(it);
}

void TileLayer::removeChild(Node* child, bool cleanup) {
    // Comes before the node's own removal, which may destroy the child; its address is still
    // needed as a key.
    forgetTileSprite(child);
    Node::removeChild(child, cleanup);
}

void TileLayer::removeAllChildrenWithCleanup(bool cleanup) {
    // Each pass erases the first entry, which would invalidate the iterator of an ordinary loop
    // over the map.
    while (!_cellBySprite.empty()) {
        forgetTileSprite(_cellBySprite.begin()->first);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

}  // namespace engine

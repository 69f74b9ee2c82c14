/*
 * Checks how a tile layer links its cells to tile ids, sprites and positions, and how a map finds
 * layers by name. Tests build a small map in memory, load it and query the layer. Cells count rows
 * from the top while node positions count upwards from the bottom, so row 0 of a two-row layer
 * sits one tile height up. A sprite is made when its cell is first asked for and becomes the
 * layer's child; from then on a change to the cell shows on the sprite, and removing the sprite
 * empties the cell.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nodes/Sprite.h"
#include "testing/EngineTest.h"
#include "testing/TmxBuilder.h"
#include "tilemap/TileFlags.h"
#include "tilemap/TileMap.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::TileLayer;
using engine::TileMap;
using engine::Vec2;
using engine::testing::TmxBuilder;

// Short names for the flip bits that the tests combine with tile ids, as in 3 | H | V.
constexpr uint32_t H = engine::kTileFlippedHorizontally;
constexpr uint32_t V = engine::kTileFlippedVertically;
constexpr uint32_t D = engine::kTileFlippedDiagonally;

// 3 columns by 2 rows of 32 × 16 tiles, cut with a margin of 2 and spacing of 1 from a
// 100 × 60 image, which makes 2 columns of tiles.
class TileLayerTest : public engine::testing::EngineTest {
protected:
    // Loads the fixture map with a single layer of the given rows; the attributes are passed on to
    // that layer's element, for example its opacity.
    TileMap* load(const TmxBuilder::Rows& rows, const TmxBuilder::Attributes& layerAttributes = {}) {
        TmxBuilder builder(3, 2, 32, 16);
        // A third column would run from 68 to 100 and leave no room for the margin of 2 on the
        // right, so the margin has to be counted on both sides to get 2 columns.
        builder.tileSet("terrain", 1, "tiles.png", Size(100, 60), {{"margin", "2"}, {"spacing", "1"}});
        builder.layer("ground", rows, TmxBuilder::Encoding::BASE64_ZLIB, layerAttributes);
        TileMap* map = TileMap::create(builder.writeToMemory("maps/layer.tmx"));
        EXPECT_NE(map, nullptr);
        return map;
    }
};

TEST_F(TileLayerTest, RowZeroIsTheTopAndCellsOutsideAreEmpty) {
    TileLayer* layer = load({{1, 2, 3}, {4, 0, 0}})->getLayer("ground");
    EXPECT_EQ(layer->getLayerSize(), Size(3, 2));
    EXPECT_EQ(layer->getContentSize(), Size(96, 32));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 0)), 3u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 1)), 4u);
    // NaN fails every ordered comparison, so a test written as "below zero or too large" would let
    // it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cells at -0.5 would become 0 if cut to an integer first, so the range has to be checked
    // on the float.
    for (const Vec2& outside : {Vec2(3, 0), Vec2(0, 2), Vec2(-1, 0), Vec2(-0.5f, 0), Vec2(0, -0.5f), Vec2(nan, 0)}) {
        EXPECT_EQ(layer->getTileGIDAt(outside), 0u) << outside.x << "," << outside.y;
        EXPECT_EQ(layer->getTileAt(outside), nullptr) << outside.x << "," << outside.y;
    }
    // This cell lies inside the layer but holds 0, which gives no sprite either.
    EXPECT_EQ(layer->getTileAt(Vec2(1, 1)), nullptr);
    // Reading ids and asking for empty cells has made no sprites.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(TileLayerTest, TileSpriteSitsOnItsCellAndStaysTheSame) {
    TileLayer* layer = load({{1, 2, 3}, {4, 0, 0}})->getLayer("ground");
    Sprite* top = layer->getTileAt(Vec2(2, 0));
    Sprite* bottom = layer->getTileAt(Vec2(0, 1));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->getParent(), layer);
    EXPECT_EQ(top->getAnchorPoint(), Vec2::ZERO);
    // Column 2 gives x = 2 * 32 = 64; row 0 of 2 gives y = (2 - 1 - 0) * 16 = 16.
    EXPECT_EQ(top->getPosition(), Vec2(64, 16));
    EXPECT_EQ(bottom->getPosition(), Vec2(0, 0));
    EXPECT_EQ(layer->getPositionAt(Vec2(2, 0)), Vec2(64, 16));
    EXPECT_EQ(top->getContentSize(), Size(32, 16));
    EXPECT_EQ(layer->getTileAt(Vec2(2, 0)), top);
    // Three calls but two sprites: the second request for the same cell found the first sprite.
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    // Tile 3 is the first of the second row of tiles; tile 4 the second.
    EXPECT_TRUE(top->getTextureRect().equals(Rect(2, 19, 32, 16)));
    // The second column starts at 2 + 32 + 1 = 35 and the second row at 2 + 16 + 1 = 19.
    EXPECT_TRUE(bottom->getTextureRect().equals(Rect(35, 19, 32, 16)));
}

TEST_F(TileLayerTest, FlipBitsAreStrippedFromGidsAndShownOnSprites) {
    TileLayer* layer = load({{1 | H, 2 | V, 3 | H | V}, {4, 0, 0}})->getLayer("ground");
    const struct {
        Vec2 cell;
        uint32_t gid;
        uint32_t flags;
    } cases[] = {{Vec2(0, 0), 1, H}, {Vec2(1, 0), 2, V}, {Vec2(2, 0), 3, H | V}, {Vec2(0, 1), 4, 0}};
    for (const auto& c : cases) {
        // Starts with bits set, so the unflipped tile 4 shows that the call writes 0 and does not
        // leave the value alone.
        uint32_t flags = 0xFFu;
        EXPECT_EQ(layer->getTileGIDAt(c.cell, &flags), c.gid);
        EXPECT_EQ(flags, c.flags);
        Sprite* tile = layer->getTileAt(c.cell);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->isFlippedX(), (c.flags & H) != 0) << c.gid;
        EXPECT_EQ(tile->isFlippedY(), (c.flags & V) != 0) << c.gid;
        EXPECT_EQ(tile->getRotation(), 0) << c.gid;
        EXPECT_EQ(tile->getPosition(), layer->getPositionAt(c.cell)) << c.gid;
    }
}

TEST_F(TileLayerTest, DiagonallyFlippedTilesTurnAboutTheirCentre) {
    TileLayer* layer = load({{1 | D, 1 | D | H, 1 | D | V}, {1 | D | H | V, 0, 0}})->getLayer("ground");
    // A diagonal flip swaps the tile's axes, which mirroring alone cannot show. It becomes a
    // quarter turn, with a mirrored x where the turn alone would give the wrong hand: D is 270
    // degrees and mirrored, while D | H is a plain 90.
    const struct {
        Vec2 cell;
        float rotation;
        bool flippedX;
    } cases[] = {{Vec2(0, 0), 270, true}, {Vec2(1, 0), 90, false}, {Vec2(2, 0), 270, false}, {Vec2(0, 1), 90, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(layer->getTileGIDAt(c.cell), 1u);
        Sprite* tile = layer->getTileAt(c.cell);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getRotation(), c.rotation) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(tile->isFlippedX(), c.flippedX) << c.cell.x << "," << c.cell.y;
        EXPECT_FALSE(tile->isFlippedY());
        // A 32 × 16 tile turned a quarter covers 16 × 32 from the cell's corner.
        const Rect box = tile->getBoundingBox();
        // The turned tile has to be moved to keep its corner on the cell: its centre lies at (8,
        // 16) from the corner, where an unturned tile has it at (16, 8). The tolerance allows for
        // rounding in the rotation.
        EXPECT_NEAR(box.getMinX(), layer->getPositionAt(c.cell).x, 1e-3);
        EXPECT_NEAR(box.getMinY(), layer->getPositionAt(c.cell).y, 1e-3);
        EXPECT_NEAR(box.size.width, 16, 1e-3);
        EXPECT_NEAR(box.size.height, 32, 1e-3);
    }
}

TEST_F(TileLayerTest, SetTileGidUpdatesTheCellAndItsSprite) {
    TileLayer* layer = load({{1, 2, 3}, {4, 0, 0}})->getLayer("ground");
    Sprite* tile = layer->getTileAt(Vec2(0, 0));
    tile->setColor(engine::Color3B(255, 0, 0));

    layer->setTileGID(4 | H, Vec2(0, 0));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 4u);
    // The sprite already handed out is changed, not replaced, so a caller's pointer still means
    // this cell.
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0)), tile);
    EXPECT_TRUE(tile->getTextureRect().equals(Rect(35, 19, 32, 16)));
    EXPECT_TRUE(tile->isFlippedX());

    // This cell was empty, so here the call puts in a tile where there was none.
    layer->setTileGID(2, Vec2(1, 1));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 1)), 2u);
    EXPECT_NE(layer->getTileAt(Vec2(1, 1)), nullptr);

    // Id 0 empties the cell and takes its sprite out of the layer.
    layer->setTileGID(0, Vec2(0, 0));
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0)), nullptr);

    logCapture().clear();
    // A cell outside the 3 by 2 layer is refused with a single log line.
    layer->setTileGID(1, Vec2(5, 5));
    EXPECT_EQ(logCapture().lines().size(), 1u);
}

TEST_F(TileLayerTest, RemovingATileSpriteEmptiesItsCell) {
    TileLayer* layer = load({{1, 2, 3}, {4, 0, 0}})->getLayer("ground");
    layer->getTileAt(Vec2(0, 0))->removeFromParent();
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0)), nullptr);

    // These calls are made for their effect: removeAllChildren() can empty only cells whose
    // sprites exist.
    layer->getTileAt(Vec2(1, 0));
    layer->getTileAt(Vec2(2, 0));
    layer->removeAllChildren();
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 0u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 0)), 0u);
    // No sprite was made for this cell, so it keeps its tile.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 1)), 4u);
}

TEST_F(TileLayerTest, LayerTakesItsVisibilityOpacityAndOffsetAndPassesThemOn) {
    TileMap* map =
        load({{1, 2, 3}, {4, 0, 0}}, {{"visible", "0"}, {"opacity", "0.5"}, {"offsetx", "8"}, {"offsety", "4"}});
    TileLayer* layer = map->getLayer("ground");
    EXPECT_FALSE(layer->isVisible());
    // 0.5 * 255 = 127.5, rounded up.
    EXPECT_EQ(layer->getOpacity(), 128);
    // Offsets in the file point down and node positions up, so 4 becomes -4.
    EXPECT_EQ(layer->getPosition(), Vec2(8, -4));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2::ZERO);
    Sprite* tile = layer->getTileAt(Vec2(0, 0));
    tile->setOpacity(128);
    // The layer's opacity is multiplied in: 128 * 128 / 255 is about 64.
    EXPECT_EQ(tile->getDisplayedOpacity(), 64);
    tile->setScale(2);
    EXPECT_EQ(tile->getScale(), 2);
}

TEST_F(TileLayerTest, LayersAreChildrenInFileOrderAndTilesAreDrawnInARunningScene) {
    TmxBuilder builder(3, 2, 32, 16);
    builder.tileSet("terrain", 1, "tiles.png", Size(100, 60));
    builder.layer("back", {{1, 0, 0}, {0, 0, 0}}).objectGroup("things").layer("front", {{0, 2, 0}, {0, 0, 0}});
    TileMap* map = TileMap::create(builder.writeToMemory("maps/two.tmx"));
    ASSERT_NE(map, nullptr);
    scene()->addChild(map);
    TileLayer* back = map->getLayer("back");
    TileLayer* front = map->getLayer("front");
    EXPECT_EQ(back->getParent(), map);
    EXPECT_EQ(back->getLocalZOrder(), 0);
    // The object group between the two layers takes no place in the order.
    EXPECT_EQ(front->getLocalZOrder(), 1);
    Sprite* low = back->getTileAt(Vec2(0, 0));
    Sprite* high = front->getTileAt(Vec2(1, 0));
    EXPECT_TRUE(high->isRunning());
    // The draw indexes are read after a frame has been drawn.
    stepFrames(1);
    EXPECT_GE(low->getDrawIndex(), 0);
    EXPECT_GT(high->getDrawIndex(), low->getDrawIndex());
}

// The lookup by name keeps the first layer of each name in the children's order, through
// layers leaving, arriving from another map and moving in that order.
TEST_F(TileLayerTest, LookupByNameFollowsLayersLeavingArrivingAndMoving) {
    TmxBuilder builder(3, 2, 32, 16);
    builder.tileSet("terrain", 1, "tiles.png", Size(100, 60));
    builder.layer("floor", {{1, 0, 0}, {0, 0, 0}}).layer("trap", {{0, 2, 0}, {0, 0, 0}});
    TileMap* map = TileMap::create(builder.writeToMemory("maps/floors.tmx"));
    TileMap* other = TileMap::create(builder.writeToMemory("maps/floors.tmx"));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(other, nullptr);
    TileLayer* floor = map->getLayer("floor");
    TileLayer* trap = map->getLayer("trap");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(map->getLayer("none"), nullptr);

    // Holds the layer while it has no parent; without this, leaving the map could free it.
    trap->retain();
    trap->removeFromParent();
    EXPECT_EQ(map->getLayer("trap"), nullptr);
    map->addChild(trap, 1);
    trap->release();
    EXPECT_EQ(map->getLayer("trap"), trap);

    TileLayer* otherFloor = other->getLayer("floor");
    otherFloor->retain();
    otherFloor->removeFromParent();
    // At -1 the newcomer stands before the map's own "floor" at 0, so the name now finds it.
    map->addChild(otherFloor, -1);
    otherFloor->release();
    EXPECT_EQ(map->getLayer("floor"), otherFloor);
    // Moving it behind gives the name back to the first "floor", which has to happen without a
    // layer being added or removed.
    otherFloor->setLocalZOrder(5);
    EXPECT_EQ(map->getLayer("floor"), floor);
    // With the first holder gone, the name passes to the remaining layer and not to null.
    map->removeChild(floor);
    EXPECT_EQ(map->getLayer("floor"), otherFloor);
    map->removeAllChildren();
    EXPECT_EQ(map->getLayer("floor"), nullptr);
    EXPECT_EQ(map->getLayer("trap"), nullptr);
}

}  // namespace

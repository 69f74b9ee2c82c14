/*
 * Checks how the static tests in Global read a tile map: which cell a point falls in, what kind of
 * tile it holds, and whether a body may step a given distance in one of four directions. Each test
 * draws a small grid, builds a level from it and places boxes so that their probes land just
 * inside or just short of a chosen cell. The user's play map id selects the table of tile kinds
 * and the play floor selects the layer, so both are shared state that a test may change between
 * calls.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TileLevelTest.h"
#include "core/Global.h"
#include "hero/Cat.h"
#include "tilemap/TileMap.h"

using engine::Node;
using engine::Rect;
using engine::TileMap;
using engine::Vec2;

namespace {

constexpr int kColumns = 6;
constexpr int kRows = 4;
// The cell at column 3, row 2 from the top: x 300 to 400, y 100 to 200.
constexpr int kWallColumn = 3;
constexpr int kWallRow = 2;

using StepTest = bool (*)(const TileMap*, const Node*, float);

// One map id for each table of tile kinds, with sample GIDs: the highest solid one, the trap, and
// the first one past the table's end. For map 6, GIDs 1 to 11 are solid, 12 is the trap and 13 no
// longer has an entry.
struct World {
    int mapId;
    uint32_t solid;
    // 0 for a world without traps.
    uint32_t trap;
    uint32_t pastTable;
};
const World kWorlds[] = {
    {9, 10, 0, 11},
    {6, 11, 12, 13},
    {8, 12, 7, 13},
    {10, 5, 6, 7},
};

}  // namespace

class TileWalkTest : public TileLevelTest {
protected:
    TileMap* makeMap(int mapId, const Rows& floor, const Rows& floor1 = {}) {
        MapLayer* level = makeLevel(mapId, floor, floor1);
        return level != nullptr ? level->getMap() : nullptr;
    }
};

// Kind 0 is free, 1 a trap and 2 solid. The point tests differ: posWalkDown gives the kind, while
// canPosWalkDown is true for an empty cell alone. GID 13 on map 1 therefore has kind 0 and still
// blocks canPosWalkDown.
TEST_F(TileWalkTest, TileKindsComeFromTheTableOfThePlayedMapsWorld) {
    // GIDs 0 to 13 along the only row.
    Rows cells(1);
    for (uint32_t gid = 0; gid < 14; ++gid) {
        cells[0].push_back(gid);
    }
    TileMap* map = makeMap(1, cells);
    ASSERT_NE(map, nullptr);

    struct WorldKinds {
        std::vector<int> mapIds;
        std::vector<int> kindByGid;
    };
    const WorldKinds worlds[] = {
        {{1, 5, 9}, {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0}},
        {{2, 6}, {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0}},
        {{3, 8}, {0, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 0}},
        {{4, 7, 10}, {0, 2, 2, 2, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 11}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const WorldKinds& world : worlds) {
        for (int mapId : world.mapIds) {
            // The table follows the user's current map id and not the id the level was built with,
            // so one map serves for all the worlds.
            user()->setPlayMapId(mapId);
            for (uint32_t gid = 0; gid < 14; ++gid) {
                SCOPED_TRACE("map " + std::to_string(mapId) + ", GID " + std::to_string(gid));
                // The point starts at y 80 and the step of 30 takes it to y 50, the middle of the
                // only row. For GID 3 the x is 350, the middle of column 3.
                const Vec2 above(gid * kTile + kTile / 2, kTile / 2 + 30);
                EXPECT_EQ(Global::posWalkDown(map, above, 30), world.kindByGid[gid]);
                EXPECT_EQ(Global::canPosWalkDown(map, above, 30), gid == 0);
            }
        }
    }
}

// Cells are numbered from 1 at the top left, so a GID tells which cell was read: 19 is column 0 of
// the bottom row, 13 the cell above it. A y on a border belongs to the lower row, so y 100 reads
// 19 and y 100.01 reads 13. The left edge x 0 is inside the map, but x 600, y 0 and y 400 are
// outside, and a NaN coordinate also reads as 0.
TEST_F(TileWalkTest, PointsOffTheMapOrPastItsLastRowReadAsEmpty) {
    Rows cells = emptyRows(kColumns, kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            cells[row][column] = 1 + column + row * kColumns;
        }
    }
    TileMap* map = makeMap(1, cells);
    ASSERT_NE(map, nullptr);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 pos;
        unsigned int gid;
    };
    const Case cases[] = {
        {Vec2(0, 0.01f), 19},  {Vec2(599.99f, 399.99f), 6}, {Vec2(50, 100), 19}, {Vec2(50, 100.01f), 13},
        {Vec2(0, 0), 0},       {Vec2(-0.01f, 50), 0},       {Vec2(600, 50), 0},  {Vec2(50, 400), 0},
        {Vec2(50, -0.01f), 0}, {Vec2(nan, 50), 0},          {Vec2(50, nan), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("(" + std::to_string(c.pos.x) + ", " + std::to_string(c.pos.y) + ")");
        EXPECT_EQ(Global::convertPosToGid(map, "floor", c.pos), c.gid);
    }
    // An unknown layer name and a null map give the same 0 as an empty cell.
    EXPECT_EQ(Global::convertPosToGid(map, "walls", Vec2(50, 50)), 0u);
    EXPECT_EQ(Global::convertPosToGid(nullptr, "floor", Vec2(50, 50)), 0u);
}

TEST_F(TileWalkTest, StepsStopAtSolidTilesOnlyInEveryWorld) {
    struct Step {
        const char* name;
        StepTest test;
        Rect body;
        // The step whose probes just reach the wall cell, and one that falls short of it.
        float reach;
        float shortOf;
    };
    // The half pixels come from which cell owns a border. Going right, 280 + 20 = 300 is already
    // column 3. Going left, 420 - 20 = 400 would still be column 4, so it takes 20.5 to reach
    // 399.5. Going up, 90 + 10 = 100 still counts as the row below the wall, so 10.5 is needed,
    // while going down, 210 - 10 = 200 is already in the wall's row.
    const Step steps[] = {
        {"right", &Global::canWalkRight, Rect(200, 110, 80, 80), 20, 19.5f},
        {"left", &Global::canWalkLeft, Rect(420, 110, 80, 80), 20.5f, 19.5f},
        {"up", &Global::canWalkUp, Rect(310, 10, 80, 80), 10.5f, 10},
        {"down", &Global::canWalkDown, Rect(310, 210, 80, 80), 10, 9.5f},
    };
    for (const World& world : kWorlds) {
        struct Tile {
            uint32_t gid;
            bool stops;
        };
        for (const Tile& tile : {Tile{world.solid, true}, Tile{world.trap, false}, Tile{world.pastTable, false}}) {
            // A world without traps has no tile to place here, and GID 0 would only draw an empty
            // map.
            if (tile.gid == 0) {
                continue;
            }
            MapLayer* level = makeLevel(world.mapId, oneTile(kColumns, kRows, kWallColumn, kWallRow, tile.gid));
            ASSERT_NE(level, nullptr);
            for (const Step& step : steps) {
                SCOPED_TRACE("map " + std::to_string(world.mapId) + ", GID " + std::to_string(tile.gid) + ", " +
                             step.name);
                const Node* body = addBody(level, step.body);
                EXPECT_EQ(step.test(level->getMap(), body, step.reach), !tile.stops);
                EXPECT_TRUE(step.test(level->getMap(), body, step.shortOf));
            }
        }
    }
}

// A body is stopped as soon as its edge touches a side: 580 + 20 = 600 on the right and 20 - 20 =
// 0 on the left, even though a point at x 0 still reads a tile. Upwards the top edge at 230 meets
// the solid top row with a step of 169, at y 399, and leaves the map with 170, at y 400.
TEST_F(TileWalkTest, TheMapsSidesStopABodyButItsTopAndBottomDoNot) {
    Rows cells = emptyRows(kColumns, kRows);
    cells.front() = std::vector<uint32_t>(kColumns, 1);
    cells.back() = std::vector<uint32_t>(kColumns, 1);
    MapLayer* level = makeLevel(1, cells);
    ASSERT_NE(level, nullptr);
    const TileMap* map = level->getMap();

    const Node* nearRight = addBody(level, Rect(500, 150, 80, 80));
    EXPECT_FALSE(Global::canWalkRight(map, nearRight, 20));
    EXPECT_TRUE(Global::canWalkRight(map, nearRight, 19.9f));
    const Node* nearLeft = addBody(level, Rect(20, 150, 80, 80));
    EXPECT_FALSE(Global::canWalkLeft(map, nearLeft, 20));
    EXPECT_TRUE(Global::canWalkLeft(map, nearLeft, 19.9f));

    // The top and bottom rows are solid, yet a step past them is free.
    const Node* middle = addBody(level, Rect(250, 150, 80, 80));
    EXPECT_FALSE(Global::canWalkUp(map, middle, 169));
    EXPECT_TRUE(Global::canWalkUp(map, middle, 170));
    EXPECT_TRUE(Global::canWalkUp(map, middle, 171));
    EXPECT_FALSE(Global::canWalkDown(map, middle, 149));
    // Exactly on the bottom edge the row is one past the last, read as empty.
    EXPECT_TRUE(Global::canWalkDown(map, middle, 150));
    EXPECT_TRUE(Global::canWalkDown(map, middle, 151));
}

// Tag 22 marks the enemy whose top probe is ignored in sideways steps. With a wall in row 1 alone
// it passes, while a body with tag 0 and the same box is stopped. A wall that also fills row 2
// meets the lower probes and stops the enemy as well.
TEST_F(TileWalkTest, AThreeEyedEnemyWalksThroughAWallThatOnlyItsTopMeets) {
    struct Case {
        std::vector<int> wallRows;
        int tag;
        bool walks;
    };
    const Case cases[] = {
        {{1}, 22, true},
        {{1}, 0, false},
        {{1, 2}, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag) + ", wall rows " + std::to_string(c.wallRows.size()));
        Rows cells = emptyRows(kColumns, kRows);
        for (int row : c.wallRows) {
            cells[row][kWallColumn] = 1;
        }
        MapLayer* level = makeLevel(1, cells);
        ASSERT_NE(level, nullptr);
        // Top at y 210 in row 1; middle and bottom in row 2.
        const Node* leftOfWall = addBody(level, Rect(200, 120, 80, 90), c.tag);
        const Node* rightOfWall = addBody(level, Rect(420, 120, 80, 90), c.tag);
        EXPECT_EQ(Global::canWalkRight(level->getMap(), leftOfWall, 20), c.walks);
        EXPECT_EQ(Global::canWalkLeft(level->getMap(), rightOfWall, 20.5f), c.walks);
    }
}

// The step of 10 takes the feet from y 210 to 200, into the wall's row. The foot ends at 295 and
// 375 lie in columns 2 and 3, so a tile in either one holds the hero. Column 4 starts at 400,
// which the body's edge at 405 reaches but the feet do not, so the hero falls past it.
TEST_F(TileWalkTest, TheHeroFallsOnlyOntoTilesUnderItsFeet) {
    struct Case {
        int wallColumn;
        bool falls;
    };
    // The hero stands at x 335: its feet span 295 to 375, its body 265 to 405.
    for (const Case& c : {Case{2, false}, Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE("wall column " + std::to_string(c.wallColumn));
        MapLayer* level = makeLevel(1, oneTile(kColumns, kRows, c.wallColumn, kWallRow, 1));
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->getCat(), nullptr);
        level->getCat()->setPosition(335, 210);
        EXPECT_EQ(Global::canWalkDown(level->getMap(), level->getCat(), 10), c.falls);
    }

    // Another node with the hero's tag stands on its own box, which here reaches the wall.
    MapLayer* level = makeLevel(1, oneTile(kColumns, kRows, kWallColumn, kWallRow, 1));
    ASSERT_NE(level, nullptr);
    const Node* lookalike = addBody(level, Rect(250, 210, 80, 80), 100);
    EXPECT_FALSE(Global::canWalkDown(level->getMap(), lookalike, 10));
}

// The lift is the distance from the body's bottom to the top of the tile plus half a pixel: 200 -
// 150 + 0.5 = 50.5. A bottom at y 100 belongs to the empty row below the tile and needs no lift,
// and neither a trap nor an empty cell raises the body. The box runs from x 380 to 460, so its
// left end alone is over the tile.
TEST_F(TileWalkTest, NodeFootUpLiftsTheBodyOffTheSolidTileItsBottomIsIn) {
    struct Case {
        uint32_t gid;
        float bottom;
        float lift;
    };
    const Case cases[] = {
        {1, 150, 50.5f},
        // Resting exactly on the tile's top: half a pixel, not a whole tile more.
        {1, 200, 0.5f},
        {1, 100, 0},
        {12, 150, 0},
        {0, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("GID " + std::to_string(c.gid) + " at " + std::to_string(c.bottom));
        MapLayer* level = makeLevel(2, oneTile(kColumns, kRows, kWallColumn, kWallRow, c.gid));
        ASSERT_NE(level, nullptr);
        const Node* body = addBody(level, Rect(380, c.bottom, 80, 80));
        EXPECT_FLOAT_EQ(Global::nodeFootUp(level->getMap(), body), c.lift);
    }
}

// The wall is on "floor" and "floor1" is empty, so the same body on the same map is blocked or
// free depending on the user's play floor at the moment of the call.
TEST_F(TileWalkTest, ThePlayFloorNamesTheLayerOfTheStepTests) {
    const Rows wall = oneTile(kColumns, kRows, kWallColumn, kWallRow, 1);
    MapLayer* level = makeLevel(1, wall, emptyRows(kColumns, kRows));
    ASSERT_NE(level, nullptr);
    const Node* body = addBody(level, Rect(200, 110, 80, 80));
    EXPECT_FALSE(Global::canWalkRight(level->getMap(), body, 20));
    user()->setPlayFloor("floor1");
    EXPECT_TRUE(Global::canWalkRight(level->getMap(), body, 20));
    EXPECT_TRUE(Global::canPosWalkDown(level->getMap(), Vec2(350, 210), 20));
}

// The floor's layer is found again whenever the tested map or its layers change.
TEST_F(TileWalkTest, StepTestsFollowTheMapsLayersAsTheyChange) {
    MapLayer* walled = makeLevel(1, oneTile(kColumns, kRows, kWallColumn, kWallRow, 1));
    MapLayer* open = makeLevel(1, emptyRows(kColumns, kRows));
    ASSERT_NE(walled, nullptr);
    ASSERT_NE(open, nullptr);
    TileMap* map = walled->getMap();
    const Node* body = addBody(walled, Rect(200, 110, 80, 80));
    EXPECT_FALSE(Global::canWalkRight(map, body, 20));
    // Asking about the second map in between and then about the first again would expose a layer
    // remembered from the wrong map.
    EXPECT_TRUE(Global::canWalkRight(open->getMap(), body, 20));
    EXPECT_FALSE(Global::canWalkRight(map, body, 20));

    engine::TileLayer* wallFloor = map->getLayer("floor");
    engine::TileLayer* openFloor = open->getMap()->getLayer("floor");
    ASSERT_NE(wallFloor, nullptr);
    ASSERT_NE(openFloor, nullptr);
    // Removing the layer drops the map's reference, so the test holds one of its own until the
    // layer has a parent again. In the meantime the map has no "floor", and the step counts as
    // free.
    wallFloor->retain();
    wallFloor->removeFromParent();
    EXPECT_TRUE(Global::canWalkRight(map, body, 20));

    openFloor->retain();
    openFloor->removeFromParent();
    map->addChild(openFloor);
    openFloor->release();
    EXPECT_TRUE(Global::canWalkRight(map, body, 20));
    // The first layer of the name in the children's order is the floor.
    map->addChild(wallFloor, -1);
    wallFloor->release();
    EXPECT_FALSE(Global::canWalkRight(map, body, 20));
    EXPECT_TRUE(Global::canPosWalkDown(open->getMap(), Vec2(350, 210), 20));
}

TEST_F(TileWalkTest, IsTrapUnderFootReadsTheNamedLayer) {
    // This grid goes to "floor1", while the play floor stays "floor": the layer comes from the
    // argument and not from the user. A bottom at 210 lowered by 20 gives y 190, inside the trap's
    // cell, while lowered by 5 it gives 205, still above it. A solid tile underfoot is not a trap.
    Rows floor = emptyRows(kColumns, kRows);
    floor[kWallRow][1] = 12;
    floor[kWallRow][kWallColumn] = 1;
    MapLayer* level = makeLevel(2, emptyRows(kColumns, kRows), floor);
    ASSERT_NE(level, nullptr);
    const TileMap* map = level->getMap();
    const Node* overTrap = addBody(level, Rect(110, 210, 80, 80));
    const Node* overWall = addBody(level, Rect(310, 210, 80, 80));
    EXPECT_TRUE(Global::IsTrapUnderFoot(map, "floor1", overTrap, 20));
    EXPECT_FALSE(Global::IsTrapUnderFoot(map, "floor1", overTrap, 5));
    EXPECT_FALSE(Global::IsTrapUnderFoot(map, "floor1", overWall, 20));
    EXPECT_FALSE(Global::IsTrapUnderFoot(map, "floor", overTrap, 20));
}

// The two families answer a null map in opposite ways. The step tests return false, so a body
// without a map stays where it is, while the point tests treat the spot as empty and report free
// with kind 0.
TEST_F(TileWalkTest, WithoutAMapOrANodeNothingMovesAndNothingIsLifted) {
    MapLayer* level = makeLevel(1, emptyRows(kColumns, kRows));
    ASSERT_NE(level, nullptr);
    const Node* body = addBody(level, Rect(200, 110, 80, 80));
    for (StepTest test : {&Global::canWalkRight, &Global::canWalkLeft, &Global::canWalkUp, &Global::canWalkDown}) {
        EXPECT_FALSE(test(nullptr, body, 10));
        EXPECT_FALSE(test(level->getMap(), nullptr, 10));
    }
    EXPECT_EQ(Global::nodeFootUp(nullptr, body), 0);
    EXPECT_FALSE(Global::IsTrapUnderFoot(nullptr, "floor", body, 10));
    EXPECT_TRUE(Global::canPosWalkDown(nullptr, Vec2(250, 150), 10));
    EXPECT_EQ(Global::posWalkDown(nullptr, Vec2(250, 150), 10), 0);
}

/*
 * Builds a running MapLayer for a test out of plain GID grids. The grids become a TMX map written
 * to memory, the user's play map and play floor are set, and the level created from that map joins
 * the scene. Tests then place boxes on the level's map as tagged nodes, and blocks are also
 * entered in the level's own list. A counter in the file name lets one test build several levels
 * without one map overwriting another.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "base/Rect.h"
#include "scene/Node.h"
#include "stage/MapLayer.h"
#include "testing/TmxBuilder.h"
#include "tilemap/TileMap.h"

// A running level built from a small map of 100 px tiles with the play floor "floor" and the
// swapped floor "floor1"; its bodies and blocks are plain nodes placed by their boxes.
class TileLevelTest : public CoreTest {
protected:
    using Rows = engine::testing::TmxBuilder::Rows;

    static constexpr int kTile = 100;

    // Row 0 is the top row; floor1 stays empty unless given.
    MapLayer* makeLevel(int mapId, const Rows& floor, const Rows& floor1 = {}) {
        // The map's size comes from floor alone, so floor needs at least one row, and a given
        // floor1 must have the same shape.
        const int rows = static_cast<int>(floor.size());
        const int columns = static_cast<int>(floor.front().size());
        const std::string path = engine::testing::TmxBuilder(columns, rows, kTile, kTile)
                                     .tileSet("tiles", 1, "tiles.png", engine::Size(4 * kTile, 4 * kTile))
                                     .layer("floor", floor)
                                     .layer("floor1", floor1.empty() ? emptyRows(columns, rows) : floor1)
                                     .writeToMemory("map/level" + std::to_string(++_levels) + ".tmx");
        user()->setPlayMapId(mapId);
        user()->setPlayFloor("floor");
        MapLayer* level = MapLayer::create(mapId, 1, path, nullptr);
        if (level != nullptr) {
            scene()->addChild(level);
        }
        return level;
    }

    static Rows emptyRows(int columns, int rows) { return Rows(rows, std::vector<uint32_t>(columns, 0)); }

    static Rows oneTile(int columns, int rows, int column, int row, uint32_t gid) {
        Rows cells = emptyRows(columns, rows);
        cells[row][column] = gid;
        return cells;
    }

    // The node is a child of the map, so its box is in map pixels with y growing upwards, while
    // grid rows count downwards from the top.
    static engine::Node* addBody(MapLayer* level, const engine::Rect& box, int tag = 0) {
        engine::Node* body = engine::Node::create();
        body->setContentSize(box.size);
        body->setPosition(box.origin);
        body->setTag(tag);
        level->getMap()->addChild(body);
        return body;
    }

    static engine::Node* addBlock(MapLayer* level, const engine::Rect& box, int tag = 1) {
        engine::Node* block = addBody(level, box, tag);
        level->blocks.pushBack(block);
        return block;
    }

private:
    int _levels = 0;
};

#pragma once

#include <cstddef>
#include <string>

#include "base/Rect.h"
#include "base/Vec2.h"
#include "core/Index.h"

namespace engine {
class Node;
class Sprite;
class TileMap;
}  // namespace engine

// Helpers shared by every screen. All run on the engine's thread; there is no instance.
class Global {
public:
    // The learnable spells.
    enum MAGIC_TYPE {
        MAGIC_SEED = 0,
        MAGIC_STAR = 1,
        MAGIC_DOOR = 2,
        MAGIC_MOON = 3,
        MAGIC_HOURGLASS = 4,
        MAGIC_LIGHTNING = 5,
        MAGIC_STONE = 6,
    };

    Global() = delete;

    // Reseeds from the clock's milliseconds, so two reseeds in one millisecond repeat.
    static void setSrand();
    // In [a, b); a when the bounds are equal, -1 when b < a.
    static int randInt(int a, int b);
    // In [a, b).
    static float randFloat(float a, float b);
    static Index randIndex(const Index& low, const Index& high);
    // The centre of a cell of a grid that fills the window less its margins, measured from
    // the window's lower left corner.
    static engine::Vec2 indexToPos(const Index& cell, int rows, int columns, float top, float bottom, float left,
                                   float right);

    // Effects on one row of a tile layer, rows counted from the bottom of the map.
    static void darker(engine::TileMap* map, const std::string& layerName, int row);
    static void black(engine::TileMap* map, const std::string& layerName, int row);
    static void flip(engine::TileMap* map, const std::string& layerName, int row);
    static void scale(engine::TileMap* map, const std::string& layerName, float factor, int row);

    // The node's own pause (or resume), then the same for its whole subtree.
    static void pause(engine::Node* node);
    static void resume(engine::Node* node);

    // A sound effect once, without loop, at pitch 1, pan 0 and gain 1, only while effects are on.
    static void playEffect(const char* path);

    // "hh:mm:ss", each field at least two digits.
    static std::string convertSecond(int seconds);
    // 1 to 3 score balls for a level's play time.
    static int playTimeConvertToBall(int seconds, int mapId, int levelId);
    // The note with its 180-second dial, for the caller to add; null when the note picture is missing.
    static engine::Sprite* addProgressMusicTime();

    // Local time: "%d%02d%02d" of today.
    static std::string getCurrentDate();
    // Local time: "year-mm-dd" of today.
    static std::string getCurrentTime();
    // Local time: "year-mm-dd hh:mm:ss" of now.
    static std::string getCompleteCurrentTime();
    // Of two "year-mm-dd hh:mm:ss" texts: 1 when a is later, 0 when equal, -1 when earlier.
    static int compareDate(const std::string& a, const std::string& b);
    // Seconds from a to b.
    static int getSecCompareDate(const std::string& a, const std::string& b);
    // n with at least two digits, cut to the buffer's size.
    static void getTimeFormat(int n, char* buffer, size_t bufferSize);
    // A one- or two-digit field: "07" is 7, "12" and "123" are 12; a field without a digit is 0.
    static int convertTimeToInt(const char* text);

    // A toast that rises from the bottom of the running scene, stacked above those still showing.
    static void showInfo(std::string text);
    // The numbered text of "tips.xml"; empty when there is none.
    static std::string readXml(int id);
    // Opens a modal notice over the running scene.
    static void getTip(int kind);

    // Tiles are read from the play floor through the table of the played map's world; a
    // cell outside the map or a GID past the table reads as empty. Positions and boxes are
    // in the tile map's space.

    // 0 outside the map, outside the layer's cells or when there is no such layer.
    static unsigned int convertPosToGid(const engine::TileMap* map, const std::string& layerName,
                                        const engine::Vec2& pos);
    // The map's left and right ends stop a body; there is no ceiling above the map and no
    // ground below it.
    static bool canWalkRight(const engine::TileMap* map, const engine::Node* node, float step);
    static bool canWalkLeft(const engine::TileMap* map, const engine::Node* node, float step);
    static bool canWalkUp(const engine::TileMap* map, const engine::Node* node, float step);
    static bool canWalkDown(const engine::TileMap* map, const engine::Node* node, float step);
    // Whether a placed floor other than a stone reaches 30 px into the node's box.
    static bool isCatIntersectFloor(const engine::TileMap* map, const engine::Node* node);
    // The lift that puts the node half a pixel above the solid tile its bottom edge is in; 0
    // when its bottom edge is in none.
    static float nodeFootUp(const engine::TileMap* map, const engine::Node* node);
    static bool IsTrapUnderFoot(const engine::TileMap* map, const std::string& layerName, const engine::Node* node,
                                float step);
    // True only for an empty cell: a trap is ground here.
    static bool canPosWalkDown(const engine::TileMap* map, const engine::Vec2& pos, float step);
    // The tile kind step below the point: 0 empty, 1 trap, 2 solid.
    static int posWalkDown(const engine::TileMap* map, const engine::Vec2& pos, float step);
    static bool isItemBlockedDown(const engine::TileMap* map, engine::Rect rect, float step);
    // Whether the node stands on the floor node.
    static bool isFloorBlockedDown(const engine::Node* node, const engine::Node* floor);
    // The lift that puts the node on top of the floor node; 0 when they do not meet.
    static float isCatBlockedUp(const engine::Node* node, const engine::Node* floor);

    // Steps into the level's placed floors and stones. A body whose centre is inside one
    // may always step, so that it can walk out; a node outside a level is never blocked.
    static bool isItemBlockedRight(const engine::Node* node, float step);
    static bool isItemBlockedLeft(const engine::Node* node, float step);
    static bool isItemBlockedUp(const engine::Node* node, float step);
    static bool isItemBlockedDown(const engine::Node* node, float step);
    // Whether no corner of the node's box is on the screen.
    static bool isOutOfWindow(const engine::Node* sprite);
    // Whether the segment crosses an edge of the rectangle; one wholly inside does not.
    static bool rectIntersectsLine(const engine::Rect& rect, const engine::Vec2& a, const engine::Vec2& b);
    // The first point other than the origin where the line of an edge of r1 meets the line of
    // an edge of r2; the origin when there is none.
    static engine::Vec2 posRectIntersects(engine::Rect r1, engine::Rect r2);

    // Ends an enemy shot, or the hero's lightning bolt, that hit something: its explosion
    // and sound, then the shot leaves its list and the level. A shot outside the level's
    // tile map is left alone.
    static void enemyBulletEffect(engine::Node* shot);
};

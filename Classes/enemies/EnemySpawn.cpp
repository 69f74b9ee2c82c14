/*
 * Translates the properties of one tile-map object into the EnemySpawn that the enemy factory
 * consumes. read turns away objects that make no enemy, finds the kind's row by name, resets the
 * result and fills the common fields. The row's reader then adds the arguments that this kind
 * needs, converting tile columns and rows into pixels and consulting the play context where the
 * map or level matters. Readers run last because some of them change the common fields.
 */
#include "enemies/EnemySpawn.h"

#include "base/Log.h"
#include "stage/MapLayerShared.h"

using namespace engine;

namespace {

const char* const kEnemyType = "enemy";
// Grid columns and rows from the map are multiplied by these, so column 3 begins at x = 600 and
// row 4 at y = 400.
const float kTileWidth = 200;
const float kTileHeight = 100;
// The phantom's destination rows are 200 px high on map 1 only.
const float kFirstMapTileHeight = 200;
// Distances added beyond or around a kind's patrol range; the readers below turn them into low and
// high.
const float kFrogReach = 125;
const float kFlyDragonReach = 250;
const float kIceBirdReach = 2000;
const float kFlowerShift = 50;
const int kFlowerZOrder = 6;
const int kFrogZOrder = 2;

const int kNoTag = -1;
// Several kinds carry this tag, so the tag alone does not tell which of them is present.
const int kBossTag = 23;

using mapLayerShared::integerOf;
using mapLayerShared::textOf;

// Goes through the integer reader, so coordinates and tile numbers arrive as whole numbers.
float numberOf(const ValueMap& object, const char* key) { return static_cast<float>(integerOf(object, key)); }

Vec2 pointOf(const ValueMap& object, const char* xKey, const char* yKey) {
    return Vec2(numberOf(object, xKey), numberOf(object, yKey));
}

using Context = EnemySpawn::Context;

void readId(const ValueMap& object, const Context&, EnemySpawn* spawn) { spawn->type = integerOf(object, "id"); }

void readIdAndPlace(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    readId(object, context, spawn);
    spawn->point = pointOf(object, "x", "y");
}

// Gives a kind without arguments a reader to call, so that read needs no null check on the row.
void readNothing(const ValueMap&, const Context&, EnemySpawn*) {}

// The type is that of the cat being played, not an "id" of the object. low is the x at which its
// walks end, for example leftGidX 12 gives 2400, and point is the place it returns to.
void readCat(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    spawn->type = context.catType;
    spawn->low = numberOf(object, "leftGidX") * kTileWidth;
    spawn->point = pointOf(object, "x", "y");
}

void readEgg(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    readId(object, context, spawn);
    spawn->jumpType = textOf(object, "jumpType");
    // Elsewhere appear keeps its default and the factory picks the shorter create.
    spawn->withAppear = context.mapId == 1 && context.levelId == 1;
    if (spawn->withAppear) {
        spawn->appear = integerOf(object, "appear");
    }
}

// The extra half tile puts x in the middle of the column. desTileX 3 and desTileY 4 give (700,
// 400), or (700, 800) on map 1 with its taller rows.
void readPhantom(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    readId(object, context, spawn);
    const float rowHeight = context.mapId == 1 ? kFirstMapTileHeight : kTileHeight;
    spawn->point =
        Vec2(numberOf(object, "desTileX") * kTileWidth + kTileWidth / 2, numberOf(object, "desTileY") * rowHeight);
}

// point is the left end and secondPoint the object's own place; the creates of the stone and the
// witch take them in this order.
void readTwoPoints(const ValueMap& object, const Context&, EnemySpawn* spawn) {
    spawn->point = pointOf(object, "leftPosX", "leftPosY");
    spawn->secondPoint = pointOf(object, "x", "y");
}

void readWitch(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    readId(object, context, spawn);
    readTwoPoints(object, context, spawn);
}

void readFlyDragon(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    readId(object, context, spawn);
    spawn->low = numberOf(object, "x") - kFlyDragonReach;
    spawn->high = numberOf(object, "x") + kFlyDragonReach;
}

// Lopsided on purpose of the range: it reaches 2000 px to the left of the object and ends at the
// object's own x.
void readIceBird(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    readId(object, context, spawn);
    spawn->low = numberOf(object, "x") - kIceBirdReach;
    spawn->high = numberOf(object, "x");
}

// Widens the tile range by 125 px at both ends: columns 3 to 5 give 475 to 1125. floorY comes from
// the row, so gidY 4 gives 400.
void readFrog(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    readIdAndPlace(object, context, spawn);
    spawn->low = numberOf(object, "startGidX") * kTileWidth - kFrogReach;
    spawn->high = numberOf(object, "endGidX") * kTileWidth + kFrogReach;
    spawn->floorY = numberOf(object, "gidY") * kTileHeight;
    spawn->zOrder = kFrogZOrder;
}

// The flower stands half a tile off its object, on the side it faces away from.
struct FlowerFacing {
    const char* dir;
    // The factory casts this to Z01Chrysanthemum::DIR, so it must keep step with that enumeration.
    int value;
    Vec2 shift;
};

const FlowerFacing kFlowerFacings[] = {
    {"left", 0, Vec2(kFlowerShift, 0)},
    {"right", 1, Vec2(-kFlowerShift, 0)},
    {"up", 2, Vec2(0, -kFlowerShift)},
    {"down", 3, Vec2(0, kFlowerShift)},
};

void readFlower(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    // The || binds tighter than the ?:, so this reads as type 1 on maps 3 and 8 and type 0 on the
    // others.
    spawn->type = context.mapId == 3 || context.mapId == 8 ? 1 : 0;
    spawn->zOrder = kFlowerZOrder;
    const std::string dir = textOf(object, "dir");
    // A "dir" that matches no row leaves the facing at 0, the number of "left", but without the
    // shift that "left" gets.
    for (const FlowerFacing& facing : kFlowerFacings) {
        if (dir == facing.dir) {
            spawn->dir = facing.value;
            // Added to the position that read has already stored, which is why the common fields
            // must be filled first.
            spawn->position += facing.shift;
            return;
        }
    }
}

struct KindRow {
    const char* name;
    int tag;
    void (*read)(const ValueMap&, const Context&, EnemySpawn*);
};

// Adding a kind takes a row here and one of the same name in the factory's kMakers.
const KindRow kKinds[] = {
    {"cat", kBossTag, readCat},
    {"egg", kNoTag, readEgg},
    {"phantom", kNoTag, readPhantom},
    {"dragon", 24, readId},
    {"smallTreeSpirit", kNoTag, readIdAndPlace},
    {"bigTreeSpirit", kBossTag, readNothing},
    {"stone", kBossTag, readTwoPoints},
    {"rabbit", kNoTag, readId},
    {"roller", 26, readId},
    {"threeEye", 22, readId},
    {"chrysanthemum", 21, readFlower},
    {"flyDragon", 25, readFlyDragon},
    {"witch", kBossTag, readWitch},
    {"bat", kNoTag, readIdAndPlace},
    {"dog", 27, readId},
    {"sorcerer", 28, readId},
    {"bird", 29, readIceBird},
    {"frog", kNoTag, readFrog},
    {"bigDragon", kBossTag, readId},
    {"boss", kBossTag, readId},
};

// Points into the constant table, so the result stays valid and is not to be freed.
const KindRow* kindOf(const std::string& name) {
    for (const KindRow& row : kKinds) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

// On false the target is left as it was, because the reset comes after the last rejection. An
// unknown name is logged; an object of another type is passed over silently.
bool EnemySpawn::read(const ValueMap& object, const Context& context, EnemySpawn* spawn) {
    if (!spawn || textOf(object, "type") != kEnemyType) {
        return false;
    }
    const std::string name = textOf(object, "name");
    const KindRow* kind = kindOf(name);
    if (!kind) {
        log("Enemy: no enemy of kind \"%s\" can be made", name.c_str());
        return false;
    }
    if (name == "stone" && context.stoneSpellMastered && context.levelId == 1) {
        return false;
    }
    *spawn = EnemySpawn();
    spawn->name = name;
    spawn->tag = kind->tag;
    spawn->position = pointOf(object, "x", "y");
    // Has to follow the common fields: the frog and the flower replace the default z-order of 12,
    // and the flower also shifts the position.
    kind->read(object, context, spawn);
    return true;
}

#pragma once

// What the source files of MapLayer share: readers of tile-map object fields, and the tags and
// floor material that more than one concern of the level uses.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "base/Value.h"
#include "base/Vec2.h"
#include "physics/PhysicsMaterial.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "tilemap/TileMap.h"

namespace mapLayerShared {

const int kCatTag = 100;
const int kFloorTag = 1;
const int kStoneTag = 2;
const int kBossTag = 23;
const char* const kTrapLayer = "trap";
const int kAmbientTag = 54;
const engine::PhysicsMaterial kFloorMaterial(1, 0, 1);
// The hero's landing and the shots' bursts find floors by this bit.
const int kFloorContactBits = 16;
const float kFloorEdgeWidth = 1;

// Levels whose puzzle holds back the enemies beyond splitX until it swaps the floor.
struct SplitLevel {
    int mapId;
    int levelId;
    float splitX;
    bool splitsInRunningMode;
};

const SplitLevel kSplitLevels[] = {
    {2, 4, 7100, false},  {3, 2, 23500, false}, {8, 2, 23500, false}, {3, 6, 26100, false}, {8, 6, 26100, false},
    {6, 4, 26100, false}, {4, 4, 27600, true},  {7, 3, 31000, true},  {10, 7, 50600, true},
};

inline const SplitLevel* splitLevelOf(int mapId, int levelId) {
    for (const SplitLevel& level : kSplitLevels) {
        if (level.mapId == mapId && level.levelId == levelId) {
            return &level;
        }
    }
    return nullptr;
}

inline bool hasAmbientParticles(int mapId, int levelId) {
    return mapId == 5 || (mapId == 1 && (levelId == 1 || levelId == 2));
}

inline int integerOf(const engine::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0 : it->second.asInt();
}

inline std::string textOf(const engine::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : it->second.asString();
}

inline engine::ValueVector objectsOf(engine::TileMap* map, const char* group) {
    engine::TileObjectGroup* objects = map ? map->getObjectGroup(group) : nullptr;
    return objects ? objects->getObjects() : engine::ValueVector();
}

inline engine::Vec2 pointOf(const engine::ValueMap& object) {
    return engine::Vec2(static_cast<float>(integerOf(object, "x")), static_cast<float>(integerOf(object, "y")));
}

// Integer halves: the odd pixel is dropped before the centre becomes a float.
inline engine::Vec2 centreOfBox(const engine::ValueMap& object) {
    return engine::Vec2(static_cast<float>(integerOf(object, "x") + integerOf(object, "width") / 2),
                        static_cast<float>(integerOf(object, "y") + integerOf(object, "height") / 2));
}

inline engine::Size sizeOf(const engine::ValueMap& object) {
    return engine::Size(static_cast<float>(integerOf(object, "width")),
                        static_cast<float>(integerOf(object, "height")));
}

inline float halfHeightOf(const engine::Node* node) { return node->getContentSize().height / 2; }

inline float windowWidth() { return engine::Director::getInstance()->getWinSize().width; }

template <class T, size_t N>
bool tableHas(const T (&table)[N], T value) {
    return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

}  // namespace mapLayerShared

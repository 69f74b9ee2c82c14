#pragma once

#include <string>

#include "base/Value.h"
#include "base/Vec2.h"

// What one tile-map enemy object asks for: its kind, the arguments of that kind's create,
// and the tag, z-order and place the enemy gets. Fields a kind does not use stay at their
// defaults.
struct EnemySpawn {
    // The play context the arguments depend on.
    struct Context {
        int mapId = 1;
        int levelId = 1;
        int catType = 1;
        bool stoneSpellMastered = false;
    };

    // False for an object that makes no enemy: another "type", an unknown "name", or the
    // stone golem of a map's first level once the stone spell is learnt.
    static bool read(const engine::ValueMap& object, const Context& context, EnemySpawn* spawn);

    std::string name;
    // The "id", or the kind's own choice (the cat type, the flower's picture).
    int type = 0;
    std::string jumpType;
    bool withAppear = false;
    int appear = 0;
    engine::Vec2 point;
    engine::Vec2 secondPoint;
    float low = 0;
    float high = 0;
    float floorY = 0;
    int dir = 0;
    int tag = -1;
    int zOrder = 12;
    engine::Vec2 position;
};

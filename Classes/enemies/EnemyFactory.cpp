/*
 * Builds one enemy from one tile-map object. Enemy::create takes a snapshot of what is being
 * played, has EnemySpawn::read turn the object into typed arguments, and passes these to make,
 * which finds the row for the kind and calls that species' own create. Tag, z-order, position and
 * health bar are then set in one place for all kinds. A null result covers both an object that
 * asks for no enemy and a species that could not be made.
 */
#include "enemies/Enemy.h"

#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "enemies/EnemySpawn.h"
#include "enemies/N00Cat.h"
#include "enemies/N01Egg.h"
#include "enemies/N02Phantom.h"
#include "enemies/N03Dragon.h"
#include "enemies/N04SmallTreeSpirit.h"
#include "enemies/N05BigTreeSpirit.h"
#include "enemies/N07FlyDragon.h"
#include "enemies/N08Stone.h"
#include "enemies/N09Rabbit.h"
#include "enemies/N10Roller.h"
#include "enemies/N11ThreeEye.h"
#include "enemies/N12Witch.h"
#include "enemies/N13Bat.h"
#include "enemies/N14Dog.h"
#include "enemies/N15Sorcerer.h"
#include "enemies/N16IceBird.h"
#include "enemies/N17Frog.h"
#include "enemies/N18BigDragon.h"
#include "enemies/N19Boss.h"
#include "enemies/Z01Chrysanthemum.h"

using namespace engine;

namespace {

// The lambdas capture nothing, so they convert to plain function pointers and the table needs no
// allocation.
struct Maker {
    const char* name;
    Enemy* (*make)(const EnemySpawn&);
};

// The names must equal those of kKinds in EnemySpawn.cpp. A kind listed there but not here passes
// EnemySpawn::read and then fails in make with a log line.
const Maker kMakers[] = {
    {"cat", [](const EnemySpawn& spawn) -> Enemy* { return N00Cat::create(spawn.type, spawn.low, spawn.point); }},
    {"egg",
     [](const EnemySpawn& spawn) -> Enemy* {
         // The reader fills appear only on map 1, level 1, so only then is the longer create used.
         return spawn.withAppear ? N01Egg::create(spawn.type, spawn.jumpType, spawn.appear)
                                 : N01Egg::create(spawn.type, spawn.jumpType);
     }},
    {"phantom", [](const EnemySpawn& spawn) -> Enemy* { return N02Phantom::create(spawn.type, spawn.point); }},
    {"smallTreeSpirit", [](const EnemySpawn& spawn) -> Enemy* { return N04SmallTreeSpirit::create(spawn.type); }},
    {"bigTreeSpirit", [](const EnemySpawn&) -> Enemy* { return N05BigTreeSpirit::create(); }},
    {"flyDragon",
     [](const EnemySpawn& spawn) -> Enemy* { return N07FlyDragon::create(spawn.type, spawn.low, spawn.high); }},
    {"bat", [](const EnemySpawn& spawn) -> Enemy* { return N13Bat::create(spawn.type, spawn.point); }},
    {"bird", [](const EnemySpawn& spawn) -> Enemy* { return N16IceBird::create(spawn.type, spawn.low, spawn.high); }},
    {"dragon", [](const EnemySpawn& spawn) -> Enemy* { return N03Dragon::create(spawn.type); }},
    {"stone", [](const EnemySpawn& spawn) -> Enemy* { return N08Stone::create(spawn.point, spawn.secondPoint); }},
    {"rabbit", [](const EnemySpawn& spawn) -> Enemy* { return N09Rabbit::create(spawn.type); }},
    {"roller", [](const EnemySpawn& spawn) -> Enemy* { return N10Roller::create(spawn.type); }},
    {"threeEye", [](const EnemySpawn& spawn) -> Enemy* { return N11ThreeEye::create(spawn.type); }},
    {"witch",
     [](const EnemySpawn& spawn) -> Enemy* { return N12Witch::create(spawn.type, spawn.point, spawn.secondPoint); }},
    {"dog", [](const EnemySpawn& spawn) -> Enemy* { return N14Dog::create(spawn.type); }},
    {"sorcerer", [](const EnemySpawn& spawn) -> Enemy* { return N15Sorcerer::create(spawn.type); }},
    {"frog",
     [](const EnemySpawn& spawn) -> Enemy* {
         // The casts lose nothing: the reader builds these values from whole tiles and whole
         // pixels, for example column 3 gives 3 * 200 - 125 = 475.
         return N17Frog::create(spawn.type, spawn.position, static_cast<int>(spawn.low), static_cast<int>(spawn.high),
                                static_cast<int>(spawn.floorY));
     }},
    {"bigDragon", [](const EnemySpawn& spawn) -> Enemy* { return N18BigDragon::create(spawn.type); }},
    {"boss", [](const EnemySpawn& spawn) -> Enemy* { return N19Boss::create(spawn.type); }},
    {"chrysanthemum",
     [](const EnemySpawn& spawn) -> Enemy* {
         // dir comes from kFlowerFacings, so the numbers 0 to 3 there have to agree with the
         // enumerators of DIR.
         return Z01Chrysanthemum::create(spawn.type, static_cast<Z01Chrysanthemum::DIR>(spawn.dir));
     }},
};

// Null either when no row has the name, which is logged, or when the species' create fails, which
// is not logged here.
Enemy* make(const EnemySpawn& spawn) {
    for (const Maker& maker : kMakers) {
        if (spawn.name == maker.name) {
            return maker.make(spawn);
        }
    }
    log("Enemy: no enemy of kind \"%s\" can be made", spawn.name.c_str());
    return nullptr;
}

// Taken anew for each object, so an enemy follows the map, level and cat in play at the moment it
// is made.
EnemySpawn::Context playContext() {
    UserInfo* user = UserInfo::getInstance();
    EnemySpawn::Context context;
    context.mapId = user->getPlayMapId();
    context.levelId = user->getPlayLevelId();
    context.catType = user->getPlayCatType();
    context.stoneSpellMastered = user->isMagicMaster(Global::MAGIC_STONE);
    return context;
}

}  // namespace

Enemy* Enemy::create(const ValueMap& object) {
    EnemySpawn spawn;
    // False is an ordinary result here, since objects of other types in the map end up on this
    // path too.
    if (!EnemySpawn::read(object, playContext(), &spawn)) {
        return nullptr;
    }
    Enemy* enemy = make(spawn);
    if (!enemy) {
        return nullptr;
    }
    // These come after the species' create, so they override a tag, z-order or position set in
    // there. The enemy has no parent from this function; adding it to the map is left to the
    // caller.
    enemy->setTag(spawn.tag);
    enemy->setLocalZOrder(spawn.zOrder);
    enemy->setPosition(spawn.position);
    enemy->addHpProgress();
    return enemy;
}

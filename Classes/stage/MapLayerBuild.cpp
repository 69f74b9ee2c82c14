/*
 * Assembles a level from its tile map. create runs init, which loads the map and then adds
 * backdrop scaling, draw order, hero, enemies, items, floors, bridges, doors and tips, mostly from
 * object groups stored in the map. A failed map or hero aborts the whole layer, while a malformed
 * enemy or bridge end is only logged and skipped. The daily gold is paid shortly afterwards by a
 * scheduled call, once the HUD can be looked up.
 */
#include "stage/MapLayer.h"

#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "hud/UILayer.h"
#include "scene/KeptCast.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const char* const kObjectsGroup = "objects";
const char* const kBirthPoint = "birthPoint";
const char* const kEnemyType = "enemy";
const float kCatSpeed = 400;
const int kCatZOrder = 13;
const char* const kFloorLayer = "floor";

// Levels whose far enemies wait for the floor swap.
const float kDailyGoldDelay = 0.5f;
const int kDailyGold = 30;
const char* const kDailyGoldToast = "恭喜，您已经领到今日奖励的30枚金币！";
const char* const kGoldSound = "sound/s026.mp3";
const char* const kTipGroup = "tip";
const char* const kBridgeGroup = "bridge";
const char* const kDoorGroups[] = {"door", "door1"};

// Levels whose tutorial tips are queued: a level id of 0 stands for every level of the map.
const int kTipLevels[][2] = {{1, 0}, {2, 1}, {4, 3}, {4, 4}};

}  // namespace

// Every enemy, bullet and mechanism on the map asks this, several times a frame.
MapLayer* MapLayer::ofMap(const Node* map) {
    static KeptCast<MapLayer> mapsLevel;
    return mapsLevel.parentOf(map);
}

// Returns null when init fails; the half-built layer is then deleted directly, as it has not yet
// been autoreleased. A returned layer is autoreleased, so the caller must add it to a parent or
// retain it.
MapLayer* MapLayer::create(int mapId, int levelId, const std::string& tmxPath, PhysicsWorld* world) {
    auto* layer = new MapLayer();
    if (layer->init(mapId, levelId, tmxPath, world)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MapLayer::init(int mapNumber, int levelNumber, const std::string& tmxPath, PhysicsWorld* world) {
    if (!Layer::init()) {
        return false;
    }
    // The ids are stored before anything is built because the later steps choose their tables by
    // mapId and levelId.
    physicsWorld = world;
    mapId = mapNumber;
    levelId = levelNumber;
    map = TileMap::create(tmxPath);
    if (!map) {
        return false;
    }
    addChild(map);
    scaleBackdropRows();
    setMapZorder();
    addCat();
    if (!cat) {
        return false;
    }
    placeEnemies();
    if (UserInfo::getInstance()->getGameMode() == UserInfo::MODE_RISK) {
        addButtonMusic();
    }
    addItem();
    addMechanisms();
    addPhysicsFloor();
    caneInfo();
    doorInfo();
    addBgEffect();
    addTip();
    addMaze();
    // init runs before the layer has a parent, and wardGold looks for the HUD in the running
    // scene, so the payment waits half a second instead of being made here.
    scheduleOnce(&MapLayer::wardGold, kDailyGoldDelay);
    scheduleUpdate();
    return true;
}

// A missing group, birth point or coordinate counts as 0, which puts the hero at the map's origin.
// cat stays null if creation fails, and init gives up on that.
void MapLayer::addCat() {
    TileObjectGroup* objects = map->getObjectGroup(kObjectsGroup);
    const ValueMap birth = objects ? objects->getObject(kBirthPoint) : ValueMap();
    auto number = [&birth](const char* key) {
        auto it = birth.find(key);
        return it == birth.end() ? 0 : it->second.asInt();
    };
    const Vec2 birthPoint(static_cast<float>(number("x")), static_cast<float>(number("y")));
    cat = Cat::create(UserInfo::getInstance()->getPlayCatType(), kCatSpeed, birthPoint);
    if (!cat) {
        return;
    }
    map->addChild(cat, kCatZOrder, kCatTag);
    cat->setPosition(birthPoint);
    // The hero's starting x becomes the screen x at which scrolling holds him. Born at 300, he
    // walks freely up to screen x 300 and the map starts to move only beyond it.
    cameraX = birthPoint.x;
}

// Enemies exist only in the risk and running modes. On a split level the floor layer is hidden and
// only the enemies left of splitX are placed now. Risk mode splits every such level, running mode
// only those flagged splitsInRunningMode.
void MapLayer::placeEnemies() {
    const UserInfo::GAME_MODE mode = UserInfo::getInstance()->getGameMode();
    if (mode != UserInfo::MODE_RISK && mode != UserInfo::MODE_RUNNING) {
        return;
    }
    const SplitLevel* split = splitLevelOf(mapId, levelId);
    if (split && (mode == UserInfo::MODE_RISK || split->splitsInRunningMode)) {
        if (TileLayer* floor = map->getLayer(kFloorLayer)) {
            floor->setVisible(false);
        }
        addEnemyBeforePosX(split->splitX);
    } else {
        addEnemy();
    }
}

Enemy* MapLayer::createEnemy(const ValueMap& object) { return Enemy::create(object); }

// Shared loop of the three addEnemy variants; accept sees the raw map object before any enemy is
// created from it.
template <class Accept>
void MapLayer::addEnemyWhere(Accept accept) {
    for (const Value& entry : objectsOf(map, kObjectsGroup)) {
        const ValueMap object = entry.asValueMap();
        if (!accept(object)) {
            continue;
        }
        if (Enemy* enemy = createEnemy(object)) {
            map->addChild(enemy);
            enemies.pushBack(enemy);
        } else if (textOf(object, "type") == kEnemyType) {
            log("MapLayer: enemy object \"%s\" at x %d skipped", textOf(object, "name").c_str(),
                integerOf(object, "x"));
        }
    }
}

void MapLayer::addEnemy() {
    addEnemyWhere([](const ValueMap&) { return true; });
}

void MapLayer::addEnemyBeforePosX(float x) {
    addEnemyWhere([x](const ValueMap& object) { return static_cast<float>(integerOf(object, "x")) < x; });
}

void MapLayer::addEnemyAfterPosX(float x) {
    addEnemyWhere([x](const ValueMap& object) { return static_cast<float>(integerOf(object, "x")) > x; });
}

// The win test scans this list for a boss, so a boss that stays listed keeps the level from being
// won.
void MapLayer::removeEnemyFromVector(Enemy* enemy) {
    if (enemy) {
        enemies.eraseObject(enemy);
    }
}

// Only lists the enemy; unlike addEnemyWhere it does not attach it to the map, so that is left to
// the caller.
void MapLayer::addEnemyToVector(Enemy* enemy) {
    if (enemy) {
        enemies.pushBack(enemy);
    }
}

// The day counts as paid only once its gold is stored: a kill or a failed write in between
// can at worst pay the gold again, never lose it.
void MapLayer::wardGold(float) {
    UserInfo* user = UserInfo::getInstance();
    const std::string today = Global::getCurrentDate();
    if (user->getPlayDate() == today) {
        return;
    }
    MySqlite* database = MySqlite::getInstance();
    // The profile is raised first because the value to store is read back from it: 100 gold
    // becomes 130, and 130 is written.
    user->setGold(user->getGold() + kDailyGold);
    bool goldStored = false;
    if (database) {
        database->openSqlite();
        goldStored = database->setGoldNum(user->getGold());
        database->closeSqlite();
    }
    if (goldStored) {
        user->setPlayDate(today);
    }
    if (UILayer* ui = hud()) {
        ui->modifyGold(user->getGold());
    }
    Global::showInfo(kDailyGoldToast);
    Global::playEffect(kGoldSound);
}

// Looked up afresh on each call, so no pointer to a removed HUD is kept. The result is null
// without a running scene or when the tagged child is not a UILayer, so callers must test it.
UILayer* MapLayer::hud() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI)) : nullptr;
}

void MapLayer::addTip() {
    bool tipLevel = false;
    for (const auto& level : kTipLevels) {
        // The entry {1, 0} matches every level of map 1, while {2, 1} matches only level 1 of map
        // 2.
        tipLevel = tipLevel || (level[0] == mapId && (level[1] == 0 || level[1] == levelId));
    }
    if (!tipLevel) {
        return;
    }
    UserInfo* user = UserInfo::getInstance();
    for (const Value& entry : objectsOf(map, kTipGroup)) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& tip = entry.asValueMap();
        const int id = integerOf(tip, "name");
        if (!user->isTipOwn(id)) {
            // Both lists grow together, so one index gives a tip's position and its id. Tips the
            // player already owns are not queued.
            tipPositions.push_back(integerOf(tip, "x"));
            tipIds.push_back(id);
        }
    }
}

void MapLayer::caneInfo() {
    const ValueVector sites = objectsOf(map, kBridgeGroup);
    // A bridge site is described by two objects, its left and its right end, which share the site
    // index as their name. Six objects make three sites, 0 to 2, and an end named 3 is skipped.
    caneInfos.assign(sites.size() / 2, CaneInfo());
    for (size_t i = 0; i < caneInfos.size(); ++i) {
        caneInfos[i].index = static_cast<int>(i);
    }
    for (const Value& entry : sites) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& end = entry.asValueMap();
        const int index = integerOf(end, "name");
        if (index < 0 || static_cast<size_t>(index) >= caneInfos.size()) {
            log("MapLayer: bridge end of site %d beyond the level's %zu sites skipped", index, caneInfos.size());
            continue;
        }
        const std::string type = textOf(end, "type");
        if (type == "left") {
            caneInfos[index].left = pointOf(end);
        } else if (type == "right") {
            caneInfos[index].right = pointOf(end);
        }
    }
}

// Either door group may be the one played, so the flags cover the larger.
void MapLayer::doorInfo() {
    size_t ends = 0;
    for (const char* group : kDoorGroups) {
        ends = std::max(ends, objectsOf(map, group).size());
    }
    // Two objects make one door, so groups of 4 and 6 objects give three flags, all starting at 0.
    doorInfos.assign(ends / 2, 0);
}

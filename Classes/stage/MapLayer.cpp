/*
 * Builds and runs the playable part of a level: it loads the tile map, hangs the hero, enemies,
 * items and physics floors on it, and scrolls it under the hero. init fills the lists that update
 * later walks, so the map and the hero come first. Each frame, update tests the bridge, tips and
 * level end, then moves enemies and settles hits between shots, hero and ground. Scrolling goes
 * through scrollMapTo, and the backdrop shifts only when that call moved the map. Reaching the end
 * stops the clock, shows the result panel and stores gold, balls and times.
 */
#include "stage/MapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/ResultLayer.h"
#include "hud/UILayer.h"
#include "input/EventDispatcher.h"
#include "mechanisms/CastleFire.h"
#include "mechanisms/Diary.h"
#include "mechanisms/Greedy.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/MusicTree.h"
#include "mechanisms/StonePuzzle.h"
#include "nodes/ParticleSystem.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsContactPreSolve.h"
#include "physics/PhysicsShape.h"
#include "platform/analytics/Analytics.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "shop/AdviewAd.h"
#include "stage/GameScene.h"
#include "stage/LevelWorld.h"
#include "stage/Shake.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const char* const kObjectsGroup = "objects";
const char* const kBirthPoint = "birthPoint";
const char* const kEnemyType = "enemy";
const float kCatSpeed = 400;
const int kCatZOrder = 13;
const int kCatTag = 100;

const char* const kFloorLayer = "floor";
const char* const kFloor1Layer = "floor1";
const char* const kTrapLayer = "trap";
const int kFloorLayerZOrder = 8;

// Pairs a tile layer's name with its local z-order under the map; a higher number is drawn in
// front.
struct LayerOrder {
    const char* layer;
    int zOrder;
};

const LayerOrder kTrapOrder[] = {{kTrapLayer, 5}};
// The orders run from 5 at the front to -5 at the back, all behind the hero, who is added to the
// same map at 13.
const LayerOrder kCemeteryOrder[] = {
    {kTrapLayer, 5}, {"bgadd1", 3},  {"bg1", 2},     {"bg2", 1},  {"bg3", -1},
    {"bg4", -2},     {"bgadd4", -3}, {"bgadd5", -4}, {"bg5", -5},
};
const LayerOrder kCastleOrder[] = {{"bg1", 3}, {"bg2", 1}};
// Levels whose castle foreground stands in front of the hero's walk.
const LayerOrder kCastleForeground = {"bgadd1", 7};
const int kCastleForegroundLevels[][2] = {{4, 4}, {7, 3}, {10, 7}};

// Backdrop rows drawn twice as large; rows count from the bottom of the map.
struct EnlargedRows {
    // Places left out of a row are filled with zero, so a spare map slot reads 0, which matches no
    // map numbered from 1, and a spare layer slot is null, which scaleBackdropRows skips.
    int maps[3];
    const char* layers[4];
    int row;
};

const float kEnlargedRowScale = 2;
const EnlargedRows kEnlargedRows[] = {
    {{1}, {"bg3", "bg4"}, 2},
    {{5, 9}, {"bg3", "bg4"}, 4},
    {{2, 6}, {"bg3", "bg4", "bg5"}, 4},
    {{3, 8}, {"bg4", "bgadd4", "bgadd5", "bg5"}, 4},
};

// Levels whose far enemies wait for the floor swap.
struct SplitLevel {
    int mapId;
    int levelId;
    // In the map's own units; placeEnemies has it compared with the x of each enemy object.
    float splitX;
    // Whether running mode splits the level too. Risk mode splits each level in the table.
    bool splitsInRunningMode;
};

const SplitLevel kSplitLevels[] = {
    {2, 4, 7100, false},  {3, 2, 23500, false}, {8, 2, 23500, false}, {3, 6, 26100, false}, {8, 6, 26100, false},
    {6, 4, 26100, false}, {4, 4, 27600, true},  {7, 3, 31000, true},  {10, 7, 50600, true},
};

const char* const kAmbientParticles = "Effect/010.plist";
const float kAmbientParticlesY = 400;
const int kAmbientZOrder = 4;
const int kAmbientTag = 54;

const char* const kMusicFormat = "bgm/bgm%d.mp3";
// Indexed by map - 1 and level - 1. Rows shorter than eight are filled with 0, which addBgMuic
// takes as no track. Level 4-3 reads row 3, column 2, which is 5, and so plays bgm/bgm5.mp3.
const int kLevelMusic[10][8] = {
    {1, 1, 4, 4},    {1, 2, 1, 2, 2}, {3, 3, 4, 3, 4, 5}, {2, 3, 5, 6},    {1, 1, 2, 2, 5, 5},
    {1, 2, 1, 2, 3}, {4, 4, 2, 2, 6}, {3, 3, 4, 3, 4, 5}, {5, 4, 4, 5, 5}, {1, 2, 3, 1, 2, 3, 6, 6},
};
const float kFullVolume = 1.0f;

const float kDailyGoldDelay = 0.5f;
// The toast text below spells out this same 30, so the two have to change together.
const int kDailyGold = 30;
const char* const kDailyGoldToast = "恭喜，您已经领到今日奖励的30枚金币！";
const char* const kGoldSound = "sound/s026.mp3";

const char* const kPhysicsGroup = "physics";
const char* const kPolylineType = "polyline";
const char* const kBoxType = "box";
const char* const kPolylinePoints = "polylinePoints";
const PhysicsMaterial kFloorMaterial(1, 0, 1);
const float kFloorEdgeWidth = 1;
const int kFloorContactBits = 16;
const int kFloorTag = 1;
const int kFloorZOrder = 10;
const int kStoneTag = 2;
// Enemy shots that carry a body and burst where they touch.
const int kBurstingShotTags[] = {4, 9};
const char* const kThudSound = "sound/s028.mp3";

const float kShakeSeconds = 0.7f;
const float kShakeStrengthX = 0;
const float kShakeStrengthY = 10;

// How the backdrop layers of a world lag behind the map: a world speed for the timed moves,
// a share of the shift for the moves by a distance.
struct ParallaxLayer {
    const char* layer;
    float speed;
    float share;
};

const ParallaxLayer kForestParallax[] = {{"bg2", 200, 0.55f}, {"bg3", 100, 0.27f}, {"bg4", 50, 0.15f}};
const ParallaxLayer kRockParallax[] = {
    {"bg2", 200, 0.55f}, {"bg3", 100, 0.27f}, {"bg4", 50, 0.15f}, {"bg5", 10, 0.03f}};
const ParallaxLayer kCemeteryParallax[] = {
    {"bg2", 200, 0.55f},   {"bg3", 100, 0.27f}, {"bg4", 50, 0.15f},
    {"bgadd4", 50, 0.15f}, {"bg5", 10, 0.03f},  {"bgadd5", 10, 0.03f},
};
const ParallaxLayer kCastleParallax[] = {{"bg2", 200, 0.55f}};
// Stands in when catchUpCamera is given a frame time of zero or less.
const float kFrameTime = 1.0f / 60;

// Copies a table into a vector, so that tables of different lengths can be returned as one type.
// The length is deduced, and adding a row needs no other change.
template <class T, size_t N>
std::vector<T> listOf(const T (&table)[N]) {
    return std::vector<T>(table, table + N);
}

std::vector<ParallaxLayer> parallaxOf(int mapId) {
    switch (LevelWorld::of(mapId)) {
        case LevelWorld::FOREST:
            return listOf(kForestParallax);
        case LevelWorld::ROCK:
            return listOf(kRockParallax);
        case LevelWorld::CEMETERY:
            return listOf(kCemeteryParallax);
        case LevelWorld::CASTLE:
            return listOf(kCastleParallax);
    }
    // Reached only by a value outside the four kinds; the parallax loops then have nothing to
    // move.
    return {};
}

bool hasAmbientParticles(int mapId, int levelId) {
    return mapId == 5 || (mapId == 1 && (levelId == 1 || levelId == 2));
}

// Returns a pointer into the static table, so it stays valid and must not be freed. Null means the
// level has no split and its enemies are all placed at once.
const SplitLevel* splitLevelOf(int mapId, int levelId) {
    for (const SplitLevel& level : kSplitLevels) {
        if (level.mapId == mapId && level.levelId == levelId) {
            return &level;
        }
    }
    return nullptr;
}

// A missing key reads as 0, so a caller can't tell an absent property from a real 0.
int integerOf(const ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0 : it->second.asInt();
}

std::string textOf(const ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : it->second.asString();
}

// A missing map or group gives an empty list, so callers can loop over an optional group without
// testing for it first.
ValueVector objectsOf(TileMap* map, const char* group) {
    TileObjectGroup* objects = map ? map->getObjectGroup(group) : nullptr;
    return objects ? objects->getObjects() : ValueVector();
}

// Goes from a contact's shape to its body and then to the node, giving null as soon as one link is
// missing. Both contact callbacks rely on that to leave early.
Node* nodeOf(PhysicsShape* shape) {
    PhysicsBody* body = shape ? shape->getBody() : nullptr;
    return body ? body->getNode() : nullptr;
}

bool isFloorOrStone(const Node* node) { return node->getTag() == kFloorTag || node->getTag() == kStoneTag; }

// These tags also head the rows of kShotRules whose ground entry is NONE: the physics contact ends
// such shots on the ground, and the per-frame ground test passes them by.
bool isBurstingShot(const Node* node) {
    for (int tag : kBurstingShotTags) {
        if (node->getTag() == tag) {
            return true;
        }
    }
    return false;
}

float windowWidth() { return Director::getInstance()->getWinSize().width; }

}  // namespace

// The layer is handed to the autorelease pool only after init succeeds, so on failure it can be
// deleted here directly without a second release later.
MapLayer* MapLayer::create(int mapId, int levelId, const std::string& tmxPath, PhysicsWorld* world) {
    auto* layer = new MapLayer();
    if (layer->init(mapId, levelId, tmxPath, world)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The order matters: the tile map is the parent of nearly everything that follows, and the hero is
// needed by update and by scrolling. A missing map or hero fails the whole layer, while a missing
// enemy, item or effect only leaves a gap.
bool MapLayer::init(int mapNumber, int levelNumber, const std::string& tmxPath, PhysicsWorld* world) {
    if (!Layer::init()) {
        return false;
    }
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
    addItem();
    addPhysicsFloor();
    caneInfo();
    doorInfo();
    addBgEffect();
    addTip();
    // At this point the layer has no parent, so its HUD can't be found through the running scene.
    // The delay lets the level be on screen before wardGold asks for the HUD.
    scheduleOnce(&MapLayer::wardGold, kDailyGoldDelay);
    scheduleUpdate();
    return true;
}

// Reads the birth point from the map's objects. Without the group or the object the lookups give 0
// and the hero starts at (0, 0), so only a failed Cat::create leaves cat null, which init then
// reports.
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
    // The screen column the camera holds the hero at. The map starts at x 0, so the hero's map x
    // at birth is also the screen x that scrollMapTo compares with.
    cameraX = birthPoint.x;
}

void MapLayer::scaleBackdropRows() {
    for (const EnlargedRows& rows : kEnlargedRows) {
        // This loop variable hides the member of the same name, which is why the tile map is
        // written as this->map below.
        for (int map : rows.maps) {
            if (map != mapId) {
                continue;
            }
            for (const char* layer : rows.layers) {
                if (layer) {
                    Global::scale(this->map, layer, kEnlargedRowScale, rows.row);
                }
            }
        }
    }
}

// Sets the drawing order of the tile layers by world. A layer named in a world's table but absent
// from the map is logged and skipped, so one incomplete map file doesn't stop the level.
void MapLayer::setMapZorder() {
    auto order = [this](const LayerOrder& entry) {
        if (TileLayer* layer = map->getLayer(entry.layer)) {
            layer->setLocalZOrder(entry.zOrder);
        } else {
            log("MapLayer: level %d-%d has no tile layer %s", mapId, levelId, entry.layer);
        }
    };
    // A map need not have both floor layers, so an absent one is passed over without a log line.
    // Both get the same order, and either can be the floor in play.
    for (const char* floor : {kFloorLayer, kFloor1Layer}) {
        if (TileLayer* layer = map->getLayer(floor)) {
            layer->setLocalZOrder(kFloorLayerZOrder);
        }
    }
    switch (LevelWorld::of(mapId)) {
        case LevelWorld::FOREST:
        case LevelWorld::ROCK:
            for (const LayerOrder& entry : kTrapOrder) {
                order(entry);
            }
            break;
        case LevelWorld::CEMETERY:
            for (const LayerOrder& entry : kCemeteryOrder) {
                order(entry);
            }
            break;
        case LevelWorld::CASTLE:
            for (const auto& level : kCastleForegroundLevels) {
                if (level[0] == mapId && level[1] == levelId) {
                    order(kCastleForeground);
                }
            }
            for (const LayerOrder& entry : kCastleOrder) {
                order(entry);
            }
            break;
    }
}

// Only risk and running mode get enemies from the map; in other modes the list stays empty here.
void MapLayer::placeEnemies() {
    const UserInfo::GAME_MODE mode = UserInfo::getInstance()->getGameMode();
    if (mode != UserInfo::MODE_RISK && mode != UserInfo::MODE_RUNNING) {
        return;
    }
    const SplitLevel* split = splitLevelOf(mapId, levelId);
    // On a split level the first floor is hidden and only enemies left of splitX are created;
    // addEnemyAfterPosX serves the rest. Level 2-4 splits at 7100 in risk mode, but in running
    // mode its flag is false and every enemy is placed at once.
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

// Shared by the three ways of adding enemies, which differ only in the test they pass in. The
// group also holds objects that are no enemies, such as the birth point, so a null from
// createEnemy is normal and is logged only when the object calls itself an enemy.
template <class Accept>
void MapLayer::addEnemyWhere(Accept accept) {
    for (const Value& entry : objectsOf(map, kObjectsGroup)) {
        const ValueMap object = entry.asValueMap();
        if (!accept(object)) {
            continue;
        }
        if (Enemy* enemy = createEnemy(object)) {
            map->addChild(enemy);
            // The enemy is now held twice, by the map as a child and by this list. Taking it out
            // of the level means removing it from both.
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

// Takes the enemy out of the list only. It stays a child of the map until someone also calls
// removeFromParent, and losing the list's reference may free an enemy that has no other holder.
void MapLayer::removeEnemyFromVector(Enemy* enemy) {
    if (enemy) {
        enemies.eraseObject(enemy);
    }
}

void MapLayer::addEnemyToVector(Enemy* enemy) {
    if (enemy) {
        enemies.pushBack(enemy);
    }
}

// Pays the daily gold at most once for each stored date. The new date is stored before the
// payment, so entering another level on the same day returns at the first test.
void MapLayer::wardGold(float) {
    UserInfo* user = UserInfo::getInstance();
    const std::string today = Global::getCurrentDate();
    if (user->getPlayDate() == today) {
        return;
    }
    user->setPlayDate(today);
    MySqlite* database = MySqlite::getInstance();
    if (database) {
        database->openSqlite();
    }
    // The total in memory is changed first, and both the database and the HUD are then given that
    // same total, not the amount added. Database and HUD may each be absent without stopping the
    // payment.
    user->setGold(user->getGold() + kDailyGold);
    if (database) {
        database->setGoldNum(user->getGold());
    }
    if (UILayer* ui = hud()) {
        ui->modifyGold(user->getGold());
    }
    if (database) {
        database->closeSqlite();
    }
    Global::showInfo(kDailyGoldToast);
    Global::playEffect(kGoldSound);
}

void MapLayer::onEnter() {
    Layer::onEnter();
    UserInfo* user = UserInfo::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    // Music still playing from the previous screen is stopped before this level's track starts.
    // With music switched off in the settings, neither the track nor its volume is touched.
    if (user->isPlayBgMusic()) {
        if (audio->isBackgroundMusicPlaying()) {
            audio->stopBackgroundMusic(false);
        }
        audio->setBackgroundMusicVolume(kFullVolume);
        addBgMuic();
    }
    if (user->isPlayEffectMusic()) {
        audio->setEffectsVolume(kFullVolume);
    }
}

// The music box may have lowered the music; the next screen gets it at full volume.
void MapLayer::onExit() {
    Layer::onExit();
    UserInfo* user = UserInfo::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    if (user->isPlayBgMusic()) {
        if (audio->isBackgroundMusicPlaying()) {
            audio->stopBackgroundMusic(false);
        }
        audio->setBackgroundMusicVolume(kFullVolume);
    }
    if (user->isPlayEffectMusic()) {
        audio->setEffectsVolume(kFullVolume);
    }
}

void MapLayer::addBgMuic() {
    AudioEngine* audio = AudioEngine::getInstance();
    // Map and level are checked against the table's size before indexing; a level outside it
    // starts no track, though the volume is still set.
    const bool known = mapId >= 1 && mapId <= 10 && levelId >= 1 && levelId <= 8;
    const int music = known ? kLevelMusic[mapId - 1][levelId - 1] : 0;
    if (music > 0) {
        char path[32];
        std::snprintf(path, sizeof path, kMusicFormat, music);
        audio->playBackgroundMusic(path, true);
    }
    audio->setBackgroundMusicVolume(kFullVolume);
}

void MapLayer::addBgEffect() {
    if (!hasAmbientParticles(mapId, levelId)) {
        return;
    }
    ParticleSystem* particles = ParticleSystem::create(kAmbientParticles);
    if (!particles) {
        return;
    }
    map->addChild(particles);
    // Half the window's width in map coordinates is the middle of the screen while the map is at x
    // 0. From then on moveParallaxBySpeed shifts the node against the map to hold it there.
    particles->setPosition(windowWidth() / 2, kAmbientParticlesY);
    // Grouped particles travel with their emitter, so those already in the air follow when the
    // node is shifted.
    particles->setPositionType(ParticleSystem::PositionType::GROUPED);
    particles->setLocalZOrder(kAmbientZOrder);
    particles->setTag(kAmbientTag);
}

// Turns the physics objects into static edges and then starts listening for contacts. The
// polylines and boxes become nodes under the map, so they scroll with it.
void MapLayer::addPhysicsFloor() {
    for (const Value& entry : objectsOf(map, kPhysicsGroup)) {
        const ValueMap& object = entry.asValueMap();
        const std::string type = textOf(object, "type");
        if (type == kPolylineType) {
            addPolylineFloor(object);
        } else if (type == kBoxType) {
            addBoxFloor(object);
        } else {
            log("MapLayer: physics object of type \"%s\" skipped", type.c_str());
        }
    }
    auto* listener = PhysicsContactListener::create();
    listener->onContactBegin = [this](PhysicsContact& contact) { return contactBeginCallback(contact); };
    listener->onContactPreSolve = [this](PhysicsContact& contact, PhysicsContactPreSolve& solve) {
        return landCat(contact, solve);
    };
    // The listener is tied to this layer and goes away with it, which keeps the captured this
    // valid for as long as the callbacks can run.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MapLayer::addPolylineFloor(const ValueMap& object) {
    auto it = object.find(kPolylinePoints);
    std::vector<Vec2> points;
    if (it != object.end() && it->second.getType() == Value::Type::VECTOR) {
        for (const Value& point : it->second.asValueVector()) {
            const ValueMap& xy = point.asValueMap();
            // The editor stores the points with y growing downward.
            points.emplace_back(static_cast<float>(integerOf(xy, "x")), static_cast<float>(-integerOf(xy, "y")));
        }
    }
    // A chain needs at least two points. With fewer, or with a property that isn't a list, the
    // body stays null and the object is logged and skipped.
    PhysicsBody* body = points.size() < 2 ? nullptr
                                          : PhysicsBody::createEdgeChain(points.data(), static_cast<int>(points.size()),
                                                                         kFloorMaterial, kFloorEdgeWidth);
    if (!body) {
        log("MapLayer: physics polyline at x %d without a line skipped", integerOf(object, "x"));
        return;
    }
    // The points are relative to the object's own position, so the node goes to that position and
    // the points are not shifted. An object at (500, 200) with a stored point (64, 32) gives a
    // vertex at (564, 168).
    addFloorNode(body, Vec2(static_cast<float>(integerOf(object, "x")), static_cast<float>(integerOf(object, "y"))));
}

void MapLayer::addBoxFloor(const ValueMap& object) {
    const int x = integerOf(object, "x");
    const int y = integerOf(object, "y");
    const int width = integerOf(object, "width");
    const int height = integerOf(object, "height");
    PhysicsBody* body = PhysicsBody::createEdgeBox(Size(static_cast<float>(width), static_cast<float>(height)),
                                                   kFloorMaterial, kFloorEdgeWidth);
    if (!body) {
        log("MapLayer: physics box at x %d skipped", x);
        return;
    }
    // The edge box is centred on its node, while the object's x and y name a corner, hence the
    // halves. They are integer halves: x 100 and width 65 give 132, not 132.5.
    addFloorNode(body, Vec2(static_cast<float>(x + width / 2), static_cast<float>(y + height / 2)));
}

// Hangs a body on an empty sprite that has the floor tag. The contact callbacks know a floor by
// that tag alone, so a floor made elsewhere would need it as well.
Sprite* MapLayer::addFloorNode(PhysicsBody* body, const Vec2& position) {
    // The test mask is what gets this body's contacts reported to the listener; without it neither
    // the bursting shots nor the thud would be noticed.
    body->setContactTestBitmask(kFloorContactBits);
    Sprite* floor = Sprite::create();
    map->addChild(floor, kFloorZOrder, kFloorTag);
    floor->setPhysicsBody(body);
    floor->setPosition(position);
    return floor;
}

// Returning false makes the physics ignore the pair, and true lets the two bodies collide. A shape
// without a node has nothing to be judged by, so it is ignored.
bool MapLayer::contactBeginCallback(PhysicsContact& contact) {
    Node* a = nodeOf(contact.getShapeA());
    Node* b = nodeOf(contact.getShapeB());
    if (!a || !b) {
        return false;
    }
    // The engine promises no order for the two shapes, so each pairing is tested both ways round.
    // A bursting shot ends in its explosion and returns false, so it never pushes the floor or
    // stone it met.
    if (isBurstingShot(a) && isFloorOrStone(b)) {
        Global::enemyBulletEffect(a);
        return false;
    }
    if (isBurstingShot(b) && isFloorOrStone(a)) {
        Global::enemyBulletEffect(b);
        return false;
    }
    if (a->getTag() == kStoneTag && isFloorOrStone(b)) {
        Global::playEffect(kThudSound);
    }
    if (b->getTag() == kStoneTag && isFloorOrStone(a)) {
        Global::playEffect(kThudSound);
    }
    return true;
}

// The hero has a body only on a vine bridge; this is how it lands from one onto a floor.
bool MapLayer::landCat(PhysicsContact& contact, PhysicsContactPreSolve& solve) {
    Node* a = nodeOf(contact.getShapeA());
    Node* b = nodeOf(contact.getShapeB());
    if (!a || !b) {
        return true;
    }
    // Tries both orders, since the hero can be either shape. The tag is checked first and the cast
    // then confirms it. The callback can come again while the shapes still touch, so isAIR limits
    // the landing to a hero still in the air.
    for (auto [hero, floor] : {std::make_pair(a, b), std::make_pair(b, a)}) {
        auto* landing = hero->getTag() == kCatTag ? dynamic_cast<Cat*>(hero) : nullptr;
        if (!landing || floor->getTag() != kFloorTag || !landing->isAIR()) {
            continue;
        }
        // No surface movement, full friction and no bounce: the hero stops where it lands. The
        // solver takes these values for this contact, so they are set before the hero's own state
        // changes.
        solve.setSurfaceVelocity(Vec2::ZERO);
        solve.setFriction(1);
        solve.setRestitution(0);
        landing->setAIR(false);
        landing->jumpCallback();
        // Clears both vertical speeds, so the speed of the fall isn't carried into the next jump
        // or drop.
        landing->setSpeedUp(0);
        landing->setSpeedDown(0);
    }
    return true;
}

void MapLayer::floorShake() {
    TileLayer* floor = map->getLayer(UserInfo::getInstance()->getPlayFloor());
    TileLayer* trap = map->getLayer(kTrapLayer);
    Shake* shake = Shake::create(kShakeSeconds, kShakeStrengthX, kShakeStrengthY);
    if (!shake) {
        return;
    }
    if (floor) {
        floor->runAction(shake);
    }
    if (trap) {
        // An action can run on one node at a time, so the trap layer gets its own copy and both
        // shake together.
        trap->runAction(shake->clone());
    }
}

// Looks the HUD up afresh on each call and keeps no pointer, so it can't outlive the HUD. It gives
// null when no scene is running or the running scene has no HUD under that tag, and callers have
// to test for that.
UILayer* MapLayer::hud() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI)) : nullptr;
}

// The hero is a child of the map, so its position changes meaning as the map scrolls; converting
// through the map gives the place on screen.
float MapLayer::heroScreenX() const { return map->convertToWorldSpace(cat->getPosition()).x; }

// The single gate for moving the map. It either puts the map at x and returns true, or changes
// nothing and returns false, in which case callers must leave the backdrop alone too.
bool MapLayer::scrollMapTo(float x, bool towardLeft) {
    if (!map || !cat || !std::isfinite(x)) {
        return false;
    }
    // The map's smallest x, where its right end meets the window's right edge. A 5000 wide map in
    // a 1000 wide window may go from 0 down to -4000.
    const float rightEndX = windowWidth() - map->getContentSize().width;
    // A target past the end is refused whole, not shortened: with a limit of -4000 and the map at
    // -3990, a step of 30 asks for -4020 and the map stays put. catchUpCamera cuts its target
    // beforehand for this reason.
    if (towardLeft ? x < rightEndX : x > 0) {
        return false;
    }
    // The map scrolls left only while the hero is right of its camera column, and right only while
    // it is left of it. Near either end of the map the hero leaves the column and has to walk back
    // to it before scrolling resumes.
    if (towardLeft ? heroScreenX() <= cameraX : heroScreenX() >= cameraX) {
        return false;
    }
    map->setPositionX(x);
    return true;
}

// Each layer keeps its own world speed, whatever the map's speed; the ambient particles keep
// their place on screen.
void MapLayer::moveParallaxBySpeed(float dt, float mapShift, bool towardLeft) {
    const float sign = towardLeft ? -1.0f : 1.0f;
    for (const ParallaxLayer& entry : parallaxOf(mapId)) {
        if (TileLayer* layer = map->getLayer(entry.layer)) {
            // The layer is a child of the map and has already been carried along by mapShift, so
            // it is moved back by the difference. With a step of 20 to the left, a dt of 0.05 and
            // a speed of 200, the layer moves 10 to the right in the map and so 10 to the left on
            // screen.
            layer->setPositionX(layer->getPositionX() + sign * (entry.speed * dt - mapShift));
        }
    }
    if (hasAmbientParticles(mapId, levelId)) {
        if (Node* particles = map->getChildByTag(kAmbientTag)) {
            // Undoes the whole of the map's shift: after the map moved 20 to the left, the
            // particles go 20 to the right inside it.
            particles->setPositionX(particles->getPositionX() - sign * mapShift);
        }
    }
}

void MapLayer::moveParallaxByShare(float mapShift, bool towardLeft) {
    const float sign = towardLeft ? 1.0f : -1.0f;
    for (const ParallaxLayer& entry : parallaxOf(mapId)) {
        if (TileLayer* layer = map->getLayer(entry.layer)) {
            layer->setPositionX(layer->getPositionX() + sign * entry.share * mapShift);
        }
    }
}

// The map moves left as the hero walks right. Progress is refreshed before the scroll is tried,
// because the hero can advance while the map is held at its end or the hero is short of the camera
// column.
void MapLayer::mapMoveLeft(float dt, float speed) {
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    const float step = speed * dt;
    if (scrollMapTo(map->getPositionX() - step, true)) {
        moveParallaxBySpeed(dt, step, true);
    }
}

void MapLayer::mapMoveRight(float dt, float speed) {
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    const float step = speed * dt;
    if (scrollMapTo(map->getPositionX() + step, false)) {
        moveParallaxBySpeed(dt, step, false);
    }
}

// The variant for a move without a duration: there is no dt to apply the backdrop's speeds to, so
// each layer shifts by its share of the distance instead.
void MapLayer::mapMoveLeft(float distance) {
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    if (scrollMapTo(map->getPositionX() - distance, true)) {
        moveParallaxByShare(distance, true);
    }
}

void MapLayer::mapMoveRight(float distance) {
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    if (scrollMapTo(map->getPositionX() + distance, false)) {
        moveParallaxByShare(distance, false);
    }
}

// The shift is cut to what is left before the map's end, and the map is put exactly there,
// so a long jump never leaves the map a rounding error short of its edge and refused.
void MapLayer::catchUpCamera(float shift, float frameTime) {
    if (shift == 0 || !map) {
        return;
    }
    const float dt = frameTime > 0 ? frameTime : kFrameTime;
    const float mapX = map->getPositionX();
    const bool towardLeft = shift < 0;
    const float rightEndX = windowWidth() - map->getContentSize().width;
    // A negative shift moves the map left. With the map at -3950, a limit of -4000 and a shift of
    // -100, the target is -4000 and not -4050.
    const float target = towardLeft ? std::max(mapX + shift, rightEndX) : std::min(mapX + shift, 0.0f);
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    if (scrollMapTo(target, towardLeft)) {
        // The backdrop gets the distance the map really moved, 50 in that case and not the 100
        // asked for; otherwise it would drift away from the map at the ends.
        moveParallaxBySpeed(dt, std::fabs(target - mapX), towardLeft);
    }
}

namespace {

const float kCooldownLeft = 20;
const float kCooldownGap = 25;

}  // namespace

// A bullet type may be drawn while no cooldown of that type is listed. The check reads just the
// list, so a cooldown has to leave it when its time is up.
bool MapLayer::canDrawMagicBullet(MagicProgress::ProgressType type) const {
    for (MagicProgress* cooldown : magicBulletCDList) {
        if (cooldown->getType() == type) {
            return false;
        }
    }
    return true;
}

// Without the HUD the countdown could never run out, so no cooldown starts.
void MapLayer::addMagicBulletCD(MagicProgress::ProgressType type) {
    UILayer* ui = hud();
    MagicProgress* cooldown = ui ? MagicProgress::create(type) : nullptr;
    if (!cooldown) {
        return;
    }
    ui->addChild(cooldown);
    const Node* book = ui->getMagicBook();
    // The icons hang below the magic book; if there is no book they start from the top of the
    // window.
    const float bookBottom =
        book ? book->getPositionY() - book->getContentSize().height / 2 : Director::getInstance()->getWinSize().height;
    // Taken before the new icon is added to the list, so the first one gets slot 0.
    const float slot = static_cast<float>(magicBulletCDList.size());
    const Size icon = cooldown->getContentSize();
    // Stacks the icons downward, each a full icon height plus the gap below the last. With icons
    // 60 high, slot 0 is centred 30 below the book and slot 1 at 90 + 25 = 115, which is 85 lower.
    cooldown->setPosition(icon.width / 2 + kCooldownLeft,
                          bookBottom - (icon.height / 2 * (2 * slot + 1) + kCooldownGap * slot));
    magicBulletCDList.pushBack(cooldown);
}

namespace {

const char* const kItemsGroup = "items";
const char* const kTipGroup = "tip";
const char* const kBridgeGroup = "bridge";
const char* const kDoorGroups[] = {"door", "door1"};

const int kItemZOrder = 10;
const int kPuzzleStoneTag = 101;
const int kMusicBoxTag = 102;
const int kMusicTreeZOrder = 7;
const Vec2 kMusicTreeAnchor(1, 0);
const Vec2 kMusicTreeOffset(200, -10);
const int kCastleFireZOrder = 4;
const float kCastleFireScale = 1.5f;
const float kCastleFireLift = 12.5f;

struct CatHeadKind {
    const char* selfType;
    CatHead::TYPE type;
};

const CatHeadKind kCatHeadKinds[] = {
    {"tree", CatHead::TYPE_TREE}, {"soil", CatHead::TYPE_SOIL}, {"thorn", CatHead::TYPE_THORN}};
// On these maps a head in a tree stands on the tree's top rather than in it.
const int kSeatedTreeHeadMaps[] = {3, 8};

// Levels whose tutorial tips are queued: a level id of 0 stands for every level of the map.
const int kTipLevels[][2] = {{1, 0}, {2, 1}, {4, 3}, {4, 4}};
// Measured to the right of the tip's x, so a tip at 1000 is in reach while the hero is between
// 1000 and 1400, both included.
const float kTipReach = 400;

// isCatOnBridge lowers the hero's foot box by this much, so that feet just above the vine still
// count as standing on it.
const float kBridgeFootDrop = 5;

// What an enemy shot does where it meets the hero, the moon glider or the ground: burst
// ends it with its explosion, drop takes it away quietly, and a shot that the ground does
// not stop here flies on (the physics contacts burst some of them).
enum class ShotEnd { NONE, BURST, DROP };

// One row for each kind of shot, found by the shot's tag. The three ends are kept apart because
// hero, glider and ground are tested in separate passes. The glider uses just its end, and the
// ground its end and the sound.
struct ShotRule {
    int tag;
    ShotEnd onHero;
    ShotEnd onGlider;
    ShotEnd onGround;
    const char* sound;
    // This flag and the two after it take effect only when the hero itself is hit.
    bool spark;
    bool knockBack;
    bool imprisons;
};

// Tags 4, 9, 12 and 13 have NONE for the ground, so floorCollsionEnemyBullet leaves them flying. A
// tag may appear once, since shotRuleOf stops at the first match.
const ShotRule kShotRules[] = {
    {4, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::NONE, nullptr, false, false, false},
    {9, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::NONE, nullptr, false, false, false},
    {5, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s057.mp3", true, false, false},
    {7, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s060.mp3", true, true, false},
    {10, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s061.mp3", true, false, false},
    {11, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s061.mp3", true, false, false},
    {12, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::NONE, nullptr, false, false, false},
    {13, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::NONE, nullptr, false, false, false},
    {14, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, true},
    {15, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, "sound/s072.mp3", true, false, false},
    {16, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {17, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {19, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {20, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {31, ShotEnd::BURST, ShotEnd::BURST, ShotEnd::BURST, nullptr, false, false, false},
    {30, ShotEnd::DROP, ShotEnd::DROP, ShotEnd::DROP, nullptr, true, false, false},
};
const float kGliderRadius = 150;
const float kImprisonSeconds = 2;

const int kFlowerTag = 21;
const int kBossTag = 23;
// Enemy kinds dropped once far behind, touched or not.
const int kAlwaysCulledTags[] = {24, 29};
// A stone further below or left of the window than this has fallen out of the level.
const float kStoneFallenShareOfHeight = 1;
const float kStoneFallenShareOfWidth = 6;

const int kFinalMap = 10;
const int kFinalLevel = 8;
// The HUD takes an end x below this for a level without an end point; so does the win test.
const float kLeastEndX = 1;
// Added to the play time in running mode for each music tree of the level, whose puzzle is placed
// only in risk mode.
const int kMusicTreeSeconds = 180;
// A win within the first second would score a division by zero and store a best time of 0,
// which reads as "never won".
const int kLeastPlayTime = 1;
// Divided by the play time in seconds and cut to a whole number, so a shorter run scores more: 60
// seconds give 30, and anything over 1800 seconds gives 0.
const float kScoreDividend = 1800.0f;
const int kMapsWithoutSchedule[] = {1, 4, 10};
const char* const kGoldBonus = "gold";
const char* const kBallBonus = "ball";
const int kLevelEndBonusSource = 3;

template <class T, size_t N>
bool tableHas(const T (&table)[N], T value) {
    return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

const ShotRule* shotRuleOf(int tag) {
    for (const ShotRule& rule : kShotRules) {
        if (rule.tag == tag) {
            return &rule;
        }
    }
    return nullptr;
}

void eraseFirst(std::vector<int>& values, int value) {
    auto it = std::find(values.begin(), values.end(), value);
    if (it != values.end()) {
        values.erase(it);
    }
}

// The list and the parent may hold the last references to the shot. Holding one more keeps it
// alive between the two removals.
void dropShot(MapLayer* level, EnemyBullet* shot) {
    shot->retain();
    level->enemyBullets.eraseObject(shot);
    shot->removeFromParent();
    shot->release();
}

// A burst also takes the shot out of the list and the level.
void endShot(MapLayer* level, EnemyBullet* shot, ShotEnd how) {
    if (how == ShotEnd::BURST) {
        Global::enemyBulletEffect(shot);
    } else if (how == ShotEnd::DROP) {
        dropShot(level, shot);
    }
}

float halfHeightOf(const Node* node) { return node->getContentSize().height / 2; }

Vec2 pointOf(const ValueMap& object) {
    return Vec2(static_cast<float>(integerOf(object, "x")), static_cast<float>(integerOf(object, "y")));
}

// Integer halves: the odd pixel is dropped before the centre becomes a float.
Vec2 centreOfBox(const ValueMap& object) {
    return Vec2(static_cast<float>(integerOf(object, "x") + integerOf(object, "width") / 2),
                static_cast<float>(integerOf(object, "y") + integerOf(object, "height") / 2));
}

Size sizeOf(const ValueMap& object) {
    return Size(static_cast<float>(integerOf(object, "width")), static_cast<float>(integerOf(object, "height")));
}

}  // namespace

// Hands each object of the items group to the builder for its type; an unknown type is passed
// over. The mode decides whether the music puzzles are placed, as they belong to risk mode.
void MapLayer::addItem() {
    const UserInfo::GAME_MODE mode = UserInfo::getInstance()->getGameMode();
    const bool riskMode = mode == UserInfo::MODE_RISK;
    for (const Value& entry : objectsOf(map, kItemsGroup)) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& item = entry.asValueMap();
        const std::string type = textOf(item, "type");
        if (type == "puzzle") {
            addPuzzleStone(item);
        } else if (type == "catHead") {
            addCatHead(item);
        } else if (type == "musicTree") {
            // Called in every mode, unlike the music box below, because playTimeOf needs the
            // number of trees even where none is placed.
            addMusicTree(item, riskMode);
        } else if (type == "musicBox") {
            if (riskMode) {
                addMusicBox(item);
            }
        } else if (type == "greedy") {
            addGreedy(item);
        } else if (type == "disappearFloor") {
            if (textOf(item, "name") == "box") {
                addDisappearBox(item);
            }
        } else if (type == "jumpOrderFloor") {
            if (riskMode) {
                addJumpOrderFloor(item);
            }
        } else if (type == "fire") {
            addCastleFire(item);
        } else if (type == "diary") {
            addDiary(item);
        } else if (type == "strategy") {
            setStrategyRange(item);
        } else if (type == "endPos") {
            // isArriveEnd measures the win against this x. If a map has several end points, the
            // last one in the group counts.
            endPosX = static_cast<float>(integerOf(item, "x"));
        }
    }
}

void MapLayer::addPuzzleStone(const ValueMap& item) {
    StonePuzzle* stone = StonePuzzle::create(textOf(item, "name"));
    if (!stone) {
        log("MapLayer: puzzle stone \"%s\" skipped", textOf(item, "name").c_str());
        return;
    }
    map->addChild(stone, kItemZOrder, kPuzzleStoneTag);
    // The map's point marks the foot of the item, and the sprite is placed by its centre, so it is
    // raised by half its height to stand on the point.
    stone->setPosition(pointOf(item) + Vec2(0, halfHeightOf(stone)));
    clickItems.pushBack(stone);
}

void MapLayer::addCatHead(const ValueMap& item) {
    const std::string selfType = textOf(item, "selfType");
    const CatHeadKind* kind = nullptr;
    for (const CatHeadKind& entry : kCatHeadKinds) {
        if (selfType == entry.selfType) {
            kind = &entry;
        }
    }
    CatHead* head = kind ? CatHead::create(kind->type, integerOf(item, "cardId"), textOf(item, "cardName"),
                                           textOf(item, "fallType"))
                         : nullptr;
    if (!head) {
        log("MapLayer: cat head of type \"%s\" at x %d skipped", selfType.c_str(), integerOf(item, "x"));
        return;
    }
    map->addChild(head, kItemZOrder);
    // kind can't be null here, because without a kind no head is created and the function has
    // already returned.
    const bool seated = kind->type == CatHead::TYPE_TREE && tableHas(kSeatedTreeHeadMaps, mapId);
    head->setPosition(pointOf(item) + Vec2(0, seated ? halfHeightOf(head) : 0));
    catHeads.pushBack(head);
}

void MapLayer::addMusicTree(const ValueMap& item, bool placesTree) {
    // Counted before anything can return, so the count covers trees that are not placed or that
    // fail to load.
    ++musicTreeCount;
    if (!placesTree) {
        return;
    }
    MusicTree* tree = MusicTree::create(textOf(item, "musicOrder"), integerOf(item, "bridgeName"));
    if (!tree) {
        log("MapLayer: music tree at x %d skipped", integerOf(item, "x"));
        return;
    }
    // The anchor is the tree's lower right corner, so the offset is counted from there: the tree's
    // right edge ends up 200 to the right of the map's point.
    tree->setAnchorPoint(kMusicTreeAnchor);
    map->addChild(tree, kMusicTreeZOrder);
    tree->setPosition(pointOf(item) + kMusicTreeOffset);
}

void MapLayer::addMusicBox(const ValueMap& item) {
    MusicBox* box = MusicBox::create(textOf(item, "musicPath"));
    if (!box) {
        log("MapLayer: music box at x %d skipped", integerOf(item, "x"));
        return;
    }
    map->addChild(box, kItemZOrder, kMusicBoxTag);
    box->setPosition(pointOf(item) + Vec2(0, halfHeightOf(box)));
    clickItems.pushBack(box);
}

void MapLayer::addGreedy(const ValueMap& item) {
    Greedy* greedy = Greedy::create();
    if (!greedy) {
        log("MapLayer: NPC at x %d skipped", integerOf(item, "x"));
        return;
    }
    map->addChild(greedy, kItemZOrder);
    greedy->setPosition(pointOf(item));
}

void MapLayer::addDisappearBox(const ValueMap& item) {
    const Size size = sizeOf(item);
    PhysicsBody* body = PhysicsBody::createEdgeBox(size, kFloorMaterial, kFloorEdgeWidth);
    if (!body) {
        log("MapLayer: disappearing box at x %d skipped", integerOf(item, "x"));
        return;
    }
    Sprite* box = addFloorNode(body, centreOfBox(item));
    // The sprite has no picture and so no size of its own; the size is set by hand so that its
    // bounding box covers the area of the body.
    box->setContentSize(size);
    box->setName(textOf(item, "coordinate"));
    disappearBoxes.pushBack(box);
}

// The entry named order holds the expected sequence, and those named floor are the steps. The
// steps are plain sprites without a physics body.
void MapLayer::addJumpOrderFloor(const ValueMap& item) {
    const std::string name = textOf(item, "name");
    if (name == "order") {
        targetOrder = textOf(item, "jumpOrder");
    } else if (name == "floor") {
        Sprite* floor = Sprite::create();
        floor->setContentSize(sizeOf(item));
        map->addChild(floor, kItemZOrder, integerOf(item, "id"));
        floor->setPosition(centreOfBox(item));
        // The floor and its sound clip are added in step, so an index in one list belongs to the
        // same index in the other. Removing from one alone would shift the pairs.
        orderFloors.pushBack(floor);
        orderFloorClips.push_back(textOf(item, "musicPath"));
    }
}

void MapLayer::addCastleFire(const ValueMap& item) {
    CastleFire* torch = CastleFire::create();
    if (!torch) {
        log("MapLayer: castle torch at x %d skipped", integerOf(item, "x"));
        return;
    }
    // Half of the torch's unscaled height plus a fixed 12.5, since the content size does not
    // change with the scale. A torch 100 high is lifted by 62.5.
    const float lift = halfHeightOf(torch) + kCastleFireLift;
    torch->setScale(kCastleFireScale);
    map->addChild(torch, kCastleFireZOrder);
    torch->setPosition(pointOf(item) + Vec2(0, lift));
}

void MapLayer::addDiary(const ValueMap& item) {
    const int page = integerOf(item, "id");
    // A page the player already owns is not placed again.
    if (UserInfo::getInstance()->isDiaryOwn(page)) {
        return;
    }
    Diary* diary = Diary::create(page);
    if (!diary) {
        log("MapLayer: diary page %d skipped", page);
        return;
    }
    map->addChild(diary, kItemZOrder);
    diary->setPosition(pointOf(item) + Vec2(0, halfHeightOf(diary)));
}

// The two ends come as separate objects and may arrive in either order. Each sets its own limit
// for setStrategyBtn.
void MapLayer::setStrategyRange(const ValueMap& item) {
    const std::string name = textOf(item, "name");
    const float x = static_cast<float>(integerOf(item, "x"));
    if (name == "start") {
        strategyStartX = x;
    } else if (name == "end") {
        strategyEndX = x;
    }
}

void MapLayer::addTip() {
    bool tipLevel = false;
    for (const auto& level : kTipLevels) {
        // Stays true once a row has matched. Row {1, 0} accepts each level of map 1, while {4, 3}
        // accepts 4-3 alone.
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
            // Position and id are added in step, and checkTip reads both lists with one index.
            tipPositions.push_back(integerOf(tip, "x"));
            tipIds.push_back(id);
        }
    }
}

// Builds the bridge sites from pairs of objects. The name of an object is the number of its site,
// and its type says which end it is, so the two ends need not be neighbours in the group.
void MapLayer::caneInfo() {
    const ValueVector sites = objectsOf(map, kBridgeGroup);
    // Two objects make one site: six objects give sites 0 to 2. The list is sized before the ends
    // are filled in, so an end may arrive in any order.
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
        // An end numbered outside the list is ignored. With three sites, a name of 3 or -1 is
        // skipped and never used as an index.
        if (index < 0 || static_cast<size_t>(index) >= caneInfos.size()) {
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
    // Each door takes two objects, one for each end: groups of 8 and 6 objects give four flags,
    // all starting at 0.
    doorInfos.assign(ends / 2, 0);
}

// Runs one frame in a fixed order and stops early in three cases. A hero falling out freezes
// everything here, an open dialogue stops all but the bridge test, and a hero inside a door is
// spared touches and shots while enemies still move.
void MapLayer::update(float dt) {
    if (!cat || cat->isFallingOut) {
        return;
    }
    // Done before the dialogue test so the bridge state is fresh each frame; catCollisionBlock
    // reads it further down.
    cat->setOnBridge(isCatOnBridge());
    if (isDialogShowing) {
        return;
    }
    checkTip();
    // levelEnded is tested first, because isArriveEnd sets it and the payout must run just once.
    if (!levelEnded && isArriveEnd()) {
        if (UserInfo::getInstance()->haveAD == 0) {
            AdviewAd::showInterAd_LM();
        }
        sendDataToDB();
    }
    if (!floorDisappearing) {
        floorDisappear();
    }
    if (UserInfo::getInstance()->getGameMode() == UserInfo::MODE_RISK) {
        jumpOrderFloor();
    }
    mazeOrderFloor();
    moveEnemies(dt);
    removeEnemyBulletOutOfWindow();
    // Behind a door the hero can't be touched, shot or crushed, so the tests below, the button's
    // included, wait until it comes out.
    if (cat->isInDoor()) {
        return;
    }
    touchAndCullEnemies();
    collisionEnemyBullet();
    removeCatSepcialBulletOutOfWindow();
    catCollisionBlock();
    floorCollsionEnemyBullet();
    setStrategyBtn();
}

// Tests the bridges that have grown, in order, and takes the first whose line the hero's feet
// cross. Besides answering, it gives the hero the slope of that bridge.
bool MapLayer::isCatOnBridge() {
    for (const CaneInfo& site : caneInfos) {
        if (!site.grown) {
            continue;
        }
        Rect feet = cat->getFootBoundingBox();
        feet.origin.y -= kBridgeFootDrop;
        if (Global::rectIntersectsLine(feet, site.left, site.right)) {
            const Vec2 slope = site.right - site.left;
            // The angle from the left end to the right one: ends at (0, 0) and (100, 100) give a
            // quarter of pi, about 0.785, and a bridge that falls to the right gives a negative
            // angle.
            cat->setBridgeRadian(std::atan2(slope.y, slope.x));
            return true;
        }
    }
    return false;
}

// A tip keeps showing every frame the hero is in its reach until it is recorded.
void MapLayer::checkTip() {
    UserInfo* user = UserInfo::getInstance();
    const float heroX = cat->getPositionX();
    // Runs from the back, because a recorded tip is taken out of the lists during the walk and
    // that must not shift the entries still to come.
    for (size_t i = tipIds.size(); i-- > 0;) {
        if (i >= tipIds.size() || i >= tipPositions.size()) {
            continue;
        }
        const int id = tipIds[i];
        const int x = tipPositions[i];
        if (user->isTipOwn(id)) {
            eraseFirst(tipIds, id);
            eraseFirst(tipPositions, x);
        } else if (static_cast<float>(x) <= heroX && heroX <= static_cast<float>(x) + kTipReach && cat->light) {
            cat->light->addTip(id);
        }
    }
}

void MapLayer::floorDisappear() {}

void MapLayer::jumpOrderFloor() {}

void MapLayer::mazeOrderFloor() {}

// Enemies appended during the walk wait for the next frame; an enemy that leaves the list
// during its own call stays alive until the call is over.
void MapLayer::moveEnemies(float dt) {
    for (size_t i = enemies.size(); i-- > 0;) {
        // An enemy's own move may take others out of the list, leaving the index past its new end;
        // such a step is skipped.
        if (i >= enemies.size()) {
            continue;
        }
        Enemy* enemy = enemies.at(i);
        enemy->retain();
        enemy->move(dt);
        enemy->release();
    }
}

// Lets each enemy test itself against the hero, then drops those no longer needed. The order
// matters, as collision may be what marks the enemy as touched.
void MapLayer::touchAndCullEnemies() {
    for (size_t i = enemies.size(); i-- > 0;) {
        if (i >= enemies.size()) {
            continue;
        }
        Enemy* enemy = enemies.at(i);
        // Dropping the enemy can release both the list's and the map's reference, so one is held
        // until the last use of the pointer.
        enemy->retain();
        enemy->collision(cat);
        const int tag = enemy->getTag();
        // Two kinds go as soon as they are far behind, others only after touching the hero. The
        // boss is excluded: isArriveEnd waits until no boss is in the list, so dropping one for
        // its distance would open the end of the level.
        const bool culled =
            tableHas(kAlwaysCulledTags, tag) || (tag != kFlowerTag && tag != kBossTag && enemy->getCatTouch());
        if (culled && isFarBehind(enemy)) {
            removeEnemyFromVector(enemy);
            enemy->removeFromParent();
        }
        enemy->release();
    }
}

// Far means more than a window's width, plus the enemy's own, left of the screen's edge. With a
// 1000 wide window and an enemy 100 wide, that is a screen x below -1100.
bool MapLayer::isFarBehind(Enemy* enemy) const {
    const float worldX = map->convertToWorldSpace(enemy->getPosition()).x;
    return worldX < -(windowWidth() + enemy->getBoundingBox().size.width);
}

void MapLayer::removeEnemyBulletOutOfWindow() {
    for (size_t i = enemyBullets.size(); i-- > 0;) {
        // The index is checked before the element is read, so the test holds even if the list has
        // shrunk.
        if (i < enemyBullets.size() && Global::isOutOfWindow(enemyBullets.at(i))) {
            dropShot(this, enemyBullets.at(i));
        }
    }
}

// The glider is the hero's child and takes every shot that reaches it; the hero itself is
// then out of reach.
void MapLayer::collisionEnemyBullet() {
    for (size_t i = enemyBullets.size(); i-- > 0;) {
        if (i >= enemyBullets.size()) {
            continue;
        }
        EnemyBullet* shot = enemyBullets.at(i);
        shot->retain();
        // Asked again for each shot, so once a hit has removed the glider, later shots in the same
        // frame are tested against the hero.
        if (Node* glider = cat->getGuilder()) {
            // The glider's position is relative to the hero, so the hero's is added to reach the
            // map coordinates the shots use. Only the height is taken from the glider; the circle
            // stays centred on the hero's x.
            const Vec2 centre(cat->getPositionX(), cat->getPositionY() + glider->getPositionY());
            if (shot->getBoundingBox().intersectsCircle(centre, kGliderRadius)) {
                cat->destroyGuilder();
                hitGlider(shot);
            }
        } else if (shot->getBoundingBox().intersectsRect(cat->getBoundingBox())) {
            hitHero(shot);
        }
        shot->release();
    }
}

// Ends the shot and nothing more: the hero loses no health, and the rule's sound is not played.
void MapLayer::hitGlider(EnemyBullet* shot) {
    if (const ShotRule* rule = shotRuleOf(shot->getTag())) {
        endShot(this, shot, rule->onGlider);
    }
}

// A shot of a kind without a rule stays in flight and hurts again while the boxes overlap.
void MapLayer::hitHero(EnemyBullet* shot) {
    // Worked out first, while the shot is still in place, since the spark below is drawn where the
    // two boxes meet.
    const Vec2 meeting = Global::posRectIntersects(cat->getBoundingBox(), shot->getBoundingBox());
    cat->setHp(cat->getHp() - shot->getEnemyBulletDamage());
    const ShotRule* rule = shotRuleOf(shot->getTag());
    if (!rule) {
        return;
    }
    if (rule->imprisons) {
        cat->setImprisonTime(kImprisonSeconds);
    }
    if (rule->sound) {
        Global::playEffect(rule->sound);
    }
    if (rule->spark) {
        cat->beatEffect(meeting, shot);
    }
    if (rule->knockBack) {
        // A separate shot made for the push. It is added to the map here and not to enemyBullets,
        // so it isn't put among the shots tested for hits.
        if (EnemyBullet* push = EnemyBullet::create()) {
            map->addChild(push);
            push->setPosition(shot->getPosition());
            push->beat();
        }
    }
    // Comes last because it can take the shot out of the level, and the lines above still read its
    // position. The caller holds a reference meanwhile.
    endShot(this, shot, rule->onHero);
}

void MapLayer::removeCatSepcialBulletOutOfWindow() {
    const Size window = Director::getInstance()->getWinSize();
    for (size_t i = cat->specialBullets.size(); i-- > 0;) {
        if (i >= cat->specialBullets.size()) {
            continue;
        }
        MagicSpecialBullet* bullet = cat->specialBullets.at(i);
        const Node* parent = bullet->getParent();
        // Bullets can have different parents, so each position is converted through its own parent
        // before it is compared with the window.
        const Vec2 world = parent ? parent->convertToWorldSpace(bullet->getPosition()) : bullet->getPosition();
        const bool fallenOut =
            world.y < -kStoneFallenShareOfHeight * window.height || world.x < -kStoneFallenShareOfWidth * window.width;
        // Only stones are removed here. With a window of 1000 by 600 that happens below y -600 or
        // left of x -6000, so a stone a little way behind the hero stays usable.
        if (fallenOut && bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STONE) {
            bullet->retain();
            cat->removeSpecialBulletFromVector(bullet);
            // A stone can also be listed among the blocks that touchesGround walks, so it has to
            // leave that list as well, or shots would go on hitting it.
            blocks.eraseObject(bullet);
            bullet->removeFromParent();
            bullet->release();
        }
    }
}

// A hero pressed into the floor's tiles dies at once. On a bridge or in a door the test is left
// out, since overlapping tiles is allowed there.
void MapLayer::catCollisionBlock() {
    if (cat->isOnBridge() || cat->isInDoor()) {
        return;
    }
    if (Global::isCatIntersectFloor(map, cat) && !cat->isFallingOut) {
        cat->setHp(0);
    }
}

void MapLayer::floorCollsionEnemyBullet() {
    for (size_t i = enemyBullets.size(); i-- > 0;) {
        if (i >= enemyBullets.size()) {
            continue;
        }
        EnemyBullet* shot = enemyBullets.at(i);
        const ShotRule* rule = shotRuleOf(shot->getTag());
        // Shots without a rule or with NONE are sorted out before the tile lookups, which cost
        // more than reading the table.
        if (rule && rule->onGround != ShotEnd::NONE && touchesGround(shot)) {
            hitGround(shot);
        }
    }
}

// The ground is either a tile of the floor layer in play or one of the loose blocks. The layer's
// name is read on each call, so a change of floor takes effect at once.
bool MapLayer::touchesGround(const EnemyBullet* shot) const {
    const Rect box = shot->getBoundingBox();
    const std::string floor = UserInfo::getInstance()->getPlayFloor();
    for (const Vec2& corner : {Vec2(box.getMaxX(), box.getMaxY()), Vec2(box.getMaxX(), box.getMinY()),
                               Vec2(box.getMinX(), box.getMaxY()), Vec2(box.getMinX(), box.getMinY())}) {
        // Looks up the tile under each corner of the shot's box; an id of 0 means an empty cell.
        if (Global::convertPosToGid(map, floor, corner) != 0) {
            return true;
        }
    }
    for (const Node* block : blocks) {
        if (block->getBoundingBox().intersectsRect(box)) {
            return true;
        }
    }
    return false;
}

void MapLayer::hitGround(EnemyBullet* shot) {
    const ShotRule* rule = shotRuleOf(shot->getTag());
    if (!rule) {
        return;
    }
    if (rule->sound) {
        // The sound is played before the shot is ended, and the shot is not used after that.
        Global::playEffect(rule->sound);
    }
    endShot(this, shot, rule->onGround);
}

void MapLayer::setStrategyBtn() {
    UILayer* ui = hud();
    if (!ui) {
        return;
    }
    const float heroX = cat->getPositionX();
    // Both ends count as inside. The button is set on each call, so leaving the range hides it
    // again.
    ui->setStrategyBtnVisible(heroX >= strategyStartX && heroX <= strategyEndX);
}

// The final level ends with its boss's dialogue, never here. A level without an end point
// is never won this way either.
bool MapLayer::isArriveEnd() {
    if ((mapId == kFinalMap && levelId == kFinalLevel) || endPosX < kLeastEndX) {
        return false;
    }
    // While a boss is listed, reaching the end point doesn't count; the boss has to leave the list
    // first.
    for (const Enemy* enemy : enemies) {
        if (enemy->getTag() == kBossTag) {
            return false;
        }
    }
    if (cat->getPositionX() < endPosX) {
        return false;
    }
    // Asking the question has a lasting effect: the first true answer closes the level, so this
    // must not be called just to look.
    levelEnded = true;
    return true;
}

// Without the HUD the time counts as 0 and is raised to the least time. In running mode 100
// seconds on a level with two music trees become 460.
int MapLayer::playTimeOf(const UILayer* ui) const {
    int seconds = ui ? ui->getPlayTime() : 0;
    if (UserInfo::getInstance()->getGameMode() == UserInfo::MODE_RUNNING) {
        seconds += kMusicTreeSeconds * musicTreeCount;
    }
    return std::max(seconds, kLeastPlayTime);
}

// The stored values are read before any is written: the score to beat comes from the best
// time stored before this run.
void MapLayer::sendDataToDB() {
    UILayer* ui = hud();
    if (ui) {
        // Stops the clock before the time is read, so the panel and the database get the same
        // figure.
        ui->pauseTime();
    }
    UserInfo* user = UserInfo::getInstance();
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->openStrategySqlite();
    const int storedTime = db->getLevelFastTime(mapId, levelId);
    const int playTime = playTimeOf(ui);
    const int balls = Global::playTimeConvertToBall(playTime, mapId, levelId);
    const int storedBalls = db->getLevelBall(mapId, levelId);

    // A stored time of 0 or less means no earlier win, so this run is the best. With 90 stored, a
    // run of 60 shows 60 and a run of 120 shows 90.
    const int bestTime = storedTime <= 0 || storedTime > playTime ? playTime : storedTime;
    // The panel goes onto the scene and not onto this layer, so it doesn't scroll, and its order
    // of 8 puts it above the HUD at 6. If it can't be made, the results are still stored.
    if (Node* scene = getParent()) {
        if (ResultLayer* panel = ResultLayer::create(mapId, levelId, playTime, bestTime, balls)) {
            scene->addChild(panel, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
            panel->moveIn();
        }
    }
    if (!tableHas(kMapsWithoutSchedule, mapId)) {
        db->setLevelSchedule(mapId, levelId);
    }

    Analytics* analytics = Analytics::getInstance();
    // The gold collected is added on every win, while balls and score below count only what goes
    // beyond the stored result.
    user->setGold(user->getGold() + goldCount);
    db->setGoldNum(user->getGold());
    analytics->bonus(kGoldBonus, goldCount, 0, kLevelEndBonusSource);
    if (balls > storedBalls) {
        // Pays only the improvement: with one ball stored and three earned, the total grows by
        // two. Playing the level again with the same result adds nothing.
        user->setBall(user->getBall() + balls - storedBalls);
        db->setBallNum(user->getBall());
        db->setLevelBall(mapId, levelId, balls);
        analytics->bonus(kBallBonus, balls - storedBalls, 0, kLevelEndBonusSource);
    }
    const int score = static_cast<int>(kScoreDividend / static_cast<float>(playTime));
    const int storedScore = db->getLevelScore(mapId, levelId);
    if (score > storedScore) {
        // A run of 60 seconds scores 30. If the stored score is 20, the total rises by 10, so the
        // sum over all levels counts each level's best once.
        user->score += score - storedScore;
        db->setScore(user->score);
    }
    if (db->isLevelFastTime(mapId, levelId, playTime)) {
        db->setLevelFastTime(mapId, levelId, playTime);
    }
    // Sent after the writes above and before the databases are closed.
    db->sendDataToServer();
    db->closeSqlite();
    db->closeStrategySqlite();
}

// Pays out without isArriveEnd's test and without setting levelEnded, so the caller has to make
// sure it runs once: each run adds the collected gold again.
void MapLayer::end(float) { sendDataToDB(); }

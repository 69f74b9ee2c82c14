#include "stage/MapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "hud/UILayer.h"
#include "input/EventDispatcher.h"
#include "nodes/ParticleSystem.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsContactPreSolve.h"
#include "physics/PhysicsShape.h"
#include "scene/Director.h"
#include "scene/Scene.h"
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
const int kHudTag = 6;

const char* const kFloorLayer = "floor";
const char* const kFloor1Layer = "floor1";
const char* const kTrapLayer = "trap";
const int kFloorLayerZOrder = 8;

struct LayerOrder {
    const char* layer;
    int zOrder;
};

const LayerOrder kTrapOrder[] = {{kTrapLayer, 5}};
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
    float splitX;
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
const int kLevelMusic[10][8] = {
    {1, 1, 4, 4},    {1, 2, 1, 2, 2}, {3, 3, 4, 3, 4, 5}, {2, 3, 5, 6},    {1, 1, 2, 2, 5, 5},
    {1, 2, 1, 2, 3}, {4, 4, 2, 2, 6}, {3, 3, 4, 3, 4, 5}, {5, 4, 4, 5, 5}, {1, 2, 3, 1, 2, 3, 6, 6},
};
const float kFullVolume = 1.0f;

const float kDailyGoldDelay = 0.5f;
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
const float kFrameTime = 1.0f / 60;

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
    return {};
}

bool hasAmbientParticles(int mapId, int levelId) {
    return mapId == 5 || (mapId == 1 && (levelId == 1 || levelId == 2));
}

const SplitLevel* splitLevelOf(int mapId, int levelId) {
    for (const SplitLevel& level : kSplitLevels) {
        if (level.mapId == mapId && level.levelId == levelId) {
            return &level;
        }
    }
    return nullptr;
}

int integerOf(const ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0 : it->second.asInt();
}

std::string textOf(const ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : it->second.asString();
}

ValueVector objectsOf(TileMap* map, const char* group) {
    TileObjectGroup* objects = map ? map->getObjectGroup(group) : nullptr;
    return objects ? objects->getObjects() : ValueVector();
}

Node* nodeOf(PhysicsShape* shape) {
    PhysicsBody* body = shape ? shape->getBody() : nullptr;
    return body ? body->getNode() : nullptr;
}

bool isFloorOrStone(const Node* node) { return node->getTag() == kFloorTag || node->getTag() == kStoneTag; }

bool isBurstingShot(const Node* node) {
    for (int tag : kBurstingShotTags) {
        if (node->getTag() == tag) {
            return true;
        }
    }
    return false;
}

void playEffectWhenOn(const char* path) {
    if (UserInfo::getInstance()->isPlayEffectMusic()) {
        AudioEngine::getInstance()->playEffect(path, false, 1.0f, 0, 1.0f);
    }
}

float windowWidth() { return Director::getInstance()->getWinSize().width; }

}  // namespace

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
    addPhysicsFloor();
    addBgEffect();
    scheduleOnce(&MapLayer::wardGold, kDailyGoldDelay);
    return true;
}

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
    cameraX = birthPoint.x;
}

void MapLayer::scaleBackdropRows() {
    for (const EnlargedRows& rows : kEnlargedRows) {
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

void MapLayer::setMapZorder() {
    auto order = [this](const LayerOrder& entry) {
        if (TileLayer* layer = map->getLayer(entry.layer)) {
            layer->setLocalZOrder(entry.zOrder);
        } else {
            log("MapLayer: level %d-%d has no tile layer %s", mapId, levelId, entry.layer);
        }
    };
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
    playEffectWhenOn(kGoldSound);
}

void MapLayer::onEnter() {
    Layer::onEnter();
    UserInfo* user = UserInfo::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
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
    particles->setPosition(windowWidth() / 2, kAmbientParticlesY);
    particles->setPositionType(ParticleSystem::PositionType::GROUPED);
    particles->setLocalZOrder(kAmbientZOrder);
    particles->setTag(kAmbientTag);
}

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
    PhysicsBody* body = points.size() < 2 ? nullptr
                                          : PhysicsBody::createEdgeChain(points.data(), static_cast<int>(points.size()),
                                                                         kFloorMaterial, kFloorEdgeWidth);
    if (!body) {
        log("MapLayer: physics polyline at x %d without a line skipped", integerOf(object, "x"));
        return;
    }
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
    addFloorNode(body, Vec2(static_cast<float>(x + width / 2), static_cast<float>(y + height / 2)));
}

void MapLayer::addFloorNode(PhysicsBody* body, const Vec2& position) {
    body->setContactTestBitmask(kFloorContactBits);
    Sprite* floor = Sprite::create();
    map->addChild(floor, kFloorZOrder, kFloorTag);
    floor->setPhysicsBody(body);
    floor->setPosition(position);
}

bool MapLayer::contactBeginCallback(PhysicsContact& contact) {
    Node* a = nodeOf(contact.getShapeA());
    Node* b = nodeOf(contact.getShapeB());
    if (!a || !b) {
        return false;
    }
    if (isBurstingShot(a) && isFloorOrStone(b)) {
        Global::enemyBulletEffect(a);
        return false;
    }
    if (isBurstingShot(b) && isFloorOrStone(a)) {
        Global::enemyBulletEffect(b);
        return false;
    }
    if (a->getTag() == kStoneTag && isFloorOrStone(b)) {
        playEffectWhenOn(kThudSound);
    }
    if (b->getTag() == kStoneTag && isFloorOrStone(a)) {
        playEffectWhenOn(kThudSound);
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
    for (auto [hero, floor] : {std::make_pair(a, b), std::make_pair(b, a)}) {
        auto* landing = hero->getTag() == kCatTag ? dynamic_cast<Cat*>(hero) : nullptr;
        if (!landing || floor->getTag() != kFloorTag || !landing->isAIR()) {
            continue;
        }
        solve.setSurfaceVelocity(Vec2::ZERO);
        solve.setFriction(1);
        solve.setRestitution(0);
        landing->setAIR(false);
        landing->jumpCallback();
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
        trap->runAction(shake->clone());
    }
}

UILayer* MapLayer::hud() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<UILayer*>(scene->getChildByTag(kHudTag)) : nullptr;
}

float MapLayer::heroScreenX() const { return map->convertToWorldSpace(cat->getPosition()).x; }

bool MapLayer::scrollMapTo(float x, bool towardLeft) {
    if (!map || !cat || !std::isfinite(x)) {
        return false;
    }
    const float rightEndX = windowWidth() - map->getContentSize().width;
    if (towardLeft ? x < rightEndX : x > 0) {
        return false;
    }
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
            layer->setPositionX(layer->getPositionX() + sign * (entry.speed * dt - mapShift));
        }
    }
    if (hasAmbientParticles(mapId, levelId)) {
        if (Node* particles = map->getChildByTag(kAmbientTag)) {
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
    const float target = towardLeft ? std::max(mapX + shift, rightEndX) : std::min(mapX + shift, 0.0f);
    if (UILayer* ui = hud()) {
        ui->setMissionProgress(this);
    }
    if (scrollMapTo(target, towardLeft)) {
        moveParallaxBySpeed(dt, std::fabs(target - mapX), towardLeft);
    }
}

namespace {

const float kCooldownLeft = 20;
const float kCooldownGap = 25;

}  // namespace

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
    const float bookBottom =
        book ? book->getPositionY() - book->getContentSize().height / 2 : Director::getInstance()->getWinSize().height;
    const float slot = static_cast<float>(magicBulletCDList.size());
    const Size icon = cooldown->getContentSize();
    cooldown->setPosition(icon.width / 2 + kCooldownLeft,
                          bookBottom - (icon.height / 2 * (2 * slot + 1) + kCooldownGap * slot));
    magicBulletCDList.pushBack(cooldown);
}

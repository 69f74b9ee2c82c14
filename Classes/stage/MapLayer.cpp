#include "stage/MapLayer.h"

#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "nodes/Sprite.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const char* const kObjectsGroup = "objects";
const char* const kBirthPoint = "birthPoint";
const float kCatSpeed = 400;
const int kCatZOrder = 13;
const int kCatTag = 100;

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
    addCat();
    return cat != nullptr;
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
}

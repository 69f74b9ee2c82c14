#include "stage/MapLayer.h"

#include <string>

#include "base/Log.h"
#include "core/UserInfo.h"
#include "mechanisms/ButtonFloor.h"
#include "mechanisms/ButtonMusic.h"
#include "mechanisms/CastleButton.h"
#include "mechanisms/CircleFloor.h"
#include "mechanisms/LineFloor.h"
#include "mechanisms/MoveFloorInfo.h"
#include "mechanisms/Thorn.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const char* const kMoveFloorGroup = "moveFloor";
const char* const kCircleFloorGroup = "circleFloor";
const char* const kLineFloorGroup = "lineFloor";
const char* const kButtonFloorGroup = "buttonFloor";
const char* const kButtonMusicGroup = "buttonMusic";
const char* const kThornGroup = "thornFloor";
const char* const kThornLayer = "thorn";
const char* const kInfoType = "floorInfo";
const char* const kFloorType = "floor";
const char* const kButtonType = "button";
const char* const kOrderType = "order";
const char* const kTrue = "true";
const char* const kButtonName = "castleButton";
const int kPlatformZOrder = 8;
const int kButtonZOrder = 7;
const int kThornZOrder = 7;
const int kThornTag = 53;
const float kThornRaise = 400;
// Platforms snap to cells of this size before they are centred by their own size.
const int kGridWidth = 200;
const int kGridHeight = 100;
// Circling, rising and button floors exist only on these maps.
const int kCastleMaps[] = {4, 7, 10};
const int kFirstMovingFloorMap = 2;
// The levels with a falling thorn ceiling, and the one with music plates.
const int kThornLevels[][2] = {{3, 3}, {3, 6}, {8, 3}, {8, 6}, {6, 1}, {6, 4}, {10, 4}};
const int kMusicPlateLevel[2] = {7, 3};

bool isCastleMap(int mapId) { return tableHas(kCastleMaps, mapId); }

bool isThornLevel(int mapId, int levelId) {
    for (const auto& level : kThornLevels) {
        if (level[0] == mapId && level[1] == levelId) {
            return true;
        }
    }
    return false;
}

// Absent keys read as false and as other texts do.
bool flagOf(const ValueMap& object, const char* key) { return textOf(object, key) == kTrue; }

// The range of a floor group, from tile columns to map pixels.
struct FloorRange {
    float fromX;
    float toX;
};

FloorRange rangeOf(const ValueMap& info, float tileWidth) {
    return {static_cast<float>(integerOf(info, "startGidX")) * tileWidth,
            static_cast<float>(integerOf(info, "endGidX")) * tileWidth};
}

// The first two platform objects of a circling or rising pair; false when the group has fewer.
bool pairPointsOf(const ValueVector& objects, const ValueMap& info, Vec2& first, Vec2& second) {
    const int id = integerOf(info, "name");
    const int width = integerOf(info, "floorWidth");
    const int height = integerOf(info, "floorHeight");
    int found = 0;
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        if (integerOf(object, "name") != id || textOf(object, "type") != kFloorType) {
            continue;
        }
        const Vec2 point = MapLayer::snapToFloorGrid(integerOf(object, "x"), integerOf(object, "y"), width, height);
        if (found++ == 0) {
            first = point;
        } else {
            second = point;
            return true;
        }
    }
    return false;
}

bool castleButtonDirOf(const std::string& text, CastleButton::DIR& dir) {
    static const struct {
        const char* text;
        CastleButton::DIR dir;
    } kDirs[] = {{"left", CastleButton::DIR_LEFT},
                 {"right", CastleButton::DIR_RIGHT},
                 {"up", CastleButton::DIR_UP},
                 {"down", CastleButton::DIR_DOWN}};
    for (const auto& entry : kDirs) {
        if (text == entry.text) {
            dir = entry.dir;
            return true;
        }
    }
    return false;
}

Vec2 pointOf(const ValueMap& object, const char* xKey, const char* yKey) {
    return Vec2(static_cast<float>(integerOf(object, xKey)), static_cast<float>(integerOf(object, yKey)));
}

}  // namespace

Vec2 MapLayer::snapToFloorGrid(int x, int y, int width, int height) {
    return Vec2(static_cast<float>(x / kGridWidth * kGridWidth + width / 2),
                static_cast<float>(y / kGridHeight * kGridHeight + height / 2));
}

void MapLayer::addMechanisms() {
    if (mapId >= kFirstMovingFloorMap) {
        addMoveFloor();
    }
    addCircleFloor();
    addLineFloor();
    addThorn();
    addButtonFloor();
}

void MapLayer::giveFloorBody(Node* node, const Size& size) {
    node->setTag(kFloorTag);
    PhysicsBody* body = PhysicsBody::createEdgeBox(size, kFloorMaterial, kFloorEdgeWidth);
    if (!body) {
        log("MapLayer: no floor body of %g x %g", size.width, size.height);
        return;
    }
    body->setContactTestBitmask(kFloorContactBits);
    node->setPhysicsBody(body);
}

void MapLayer::addFloorBlock(Node* floor, const Size& bodySize) {
    giveFloorBody(floor, bodySize);
    blocks.pushBack(floor);
}

void MapLayer::addMoveFloor() {
    const ValueVector objects = objectsOf(map, kMoveFloorGroup);
    const float tileWidth = map->getTileSize().width;
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP || textOf(entry.asValueMap(), "type") != kInfoType) {
            continue;
        }
        const ValueMap& info = entry.asValueMap();
        const FloorRange range = rangeOf(info, tileWidth);
        MoveFloorInfo* group = MoveFloorInfo::create(this, objects, integerOf(info, "name"), range.fromX, range.toX);
        if (group) {
            map->addChild(group, kPlatformZOrder);
            group->setPosition(Vec2::ZERO);
        }
    }
}

void MapLayer::addCircleFloor() {
    if (!isCastleMap(mapId)) {
        return;
    }
    const ValueVector objects = objectsOf(map, kCircleFloorGroup);
    const float tileWidth = map->getTileSize().width;
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP || textOf(entry.asValueMap(), "type") != kInfoType) {
            continue;
        }
        const ValueMap& info = entry.asValueMap();
        Vec2 a;
        Vec2 b;
        if (!pairPointsOf(objects, info, a, b)) {
            log("MapLayer: circling floor %d without two platforms skipped", integerOf(info, "name"));
            continue;
        }
        const FloorRange range = rangeOf(info, tileWidth);
        CircleFloor* pair = CircleFloor::create(textOf(info, "path"), a, b, range.fromX, range.toX);
        if (!pair) {
            log("MapLayer: circling floor %d without its picture skipped", integerOf(info, "name"));
            continue;
        }
        placeFloorPair(pair, pair->getFirstFloor(), pair->getSecondFloor(), info);
    }
}

void MapLayer::addLineFloor() {
    if (!isCastleMap(mapId)) {
        return;
    }
    const ValueVector objects = objectsOf(map, kLineFloorGroup);
    const float tileWidth = map->getTileSize().width;
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP || textOf(entry.asValueMap(), "type") != kInfoType) {
            continue;
        }
        const ValueMap& info = entry.asValueMap();
        const int id = integerOf(info, "name");
        const std::string dirText = textOf(info, "dir");
        if (dirText != "up" && dirText != "down") {
            log("MapLayer: rising floor %d with direction \"%s\" skipped", id, dirText.c_str());
            continue;
        }
        Vec2 a;
        Vec2 b;
        if (!pairPointsOf(objects, info, a, b)) {
            log("MapLayer: rising floor %d without two platforms skipped", id);
            continue;
        }
        const FloorRange range = rangeOf(info, tileWidth);
        const LineFloor::DIR dir = dirText == "up" ? LineFloor::DIR_UP : LineFloor::DIR_DOWN;
        LineFloor* pair = LineFloor::create(textOf(info, "path"), dir, a, b, range.fromX, range.toX,
                                            static_cast<float>(integerOf(info, "startY")),
                                            static_cast<float>(integerOf(info, "endY")));
        if (!pair) {
            log("MapLayer: rising floor %d without its picture skipped", id);
            continue;
        }
        placeFloorPair(pair, pair->getFirstFloor(), pair->getSecondFloor(), info);
    }
}

// The pair stands at the map's origin, so its platforms' positions are map positions.
void MapLayer::placeFloorPair(Node* pair, Node* first, Node* second, const ValueMap& info) {
    map->addChild(pair, kPlatformZOrder);
    pair->setPosition(Vec2::ZERO);
    const Size size(static_cast<float>(integerOf(info, "floorWidth")),
                    static_cast<float>(integerOf(info, "floorHeight")));
    addFloorBlock(first, size);
    addFloorBlock(second, size);
}

void MapLayer::addThorn() {
    TileLayer* layer = map->getLayer(kThornLayer);
    if (!isThornLevel(mapId, levelId) || !layer) {
        return;
    }
    map->reorderChild(layer, kThornZOrder);
    ValueVector objects = objectsOf(map, kThornGroup);
    Thorn* ceiling = Thorn::create(objects, layer, this);
    if (!ceiling) {
        log("MapLayer: thorn ceiling skipped");
        return;
    }
    map->addChild(ceiling, ceiling->getLocalZOrder(), kThornTag);
    ceiling->setPosition(0, kThornRaise);
    layer->setPosition(0, kThornRaise);
}

void MapLayer::addButtonFloor() {
    if (!isCastleMap(mapId)) {
        return;
    }
    const ValueVector objects = objectsOf(map, kButtonFloorGroup);
    for (const Value& entry : objects) {
        if (entry.getType() == Value::Type::MAP && textOf(entry.asValueMap(), "type") == kButtonType) {
            addCastleButton(objects, entry.asValueMap());
        }
    }
}

void MapLayer::addCastleButton(const ValueVector& objects, const ValueMap& object) {
    const int id = integerOf(object, "name");
    const std::string dirText = textOf(object, "dir");
    CastleButton::DIR dir = CastleButton::DIR_UP;
    if (!castleButtonDirOf(dirText, dir)) {
        log("MapLayer: button %d with direction \"%s\" skipped", id, dirText.c_str());
        return;
    }
    CastleButton* button = CastleButton::create(dir, flagOf(object, "isEffectByMoveFloor"));
    if (!button) {
        log("MapLayer: button %d without its pictures skipped", id);
        return;
    }
    const Vec2 at = pointOf(object, "x", "y");
    map->addChild(button, kButtonZOrder, kFloorTag);
    button->setName(kButtonName);
    button->setPosition(at);
    addButtonSupport(button, at);
    blocks.pushBack(button);
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& floor = entry.asValueMap();
        if (integerOf(floor, "name") == id && textOf(floor, "type") == kFloorType) {
            addButtonFloorOf(button, floor);
        }
    }
}

// The base is solid through a support beside the button, so stones come to rest on it.
void MapLayer::addButtonSupport(CastleButton* button, const Vec2& at) {
    const Size& base = button->getBaseSp()->getContentSize();
    Size size = base;
    Vec2 position = at;
    switch (button->getDir()) {
        case CastleButton::DIR_UP:
            position.y += base.height / 2;
            break;
        case CastleButton::DIR_DOWN:
            position.y -= base.height / 2;
            break;
        case CastleButton::DIR_LEFT:
            size = Size(base.height, base.width);
            position.x -= base.height / 2;
            break;
        case CastleButton::DIR_RIGHT:
            size = Size(base.height, base.width);
            position.x += base.height / 2;
            break;
    }
    Sprite* support = Sprite::create();
    map->addChild(support, 0, kFloorTag);
    support->setContentSize(size);
    support->setPosition(position);
    giveFloorBody(support, size);
}

void MapLayer::addButtonFloorOf(CastleButton* button, const ValueMap& object) {
    const int pathType = integerOf(object, "moveTime");
    if (pathType != ButtonFloor::PATH_STRAIGHT && pathType != ButtonFloor::PATH_TWO_LEGS) {
        log("MapLayer: button floor %d with path type %d skipped", integerOf(object, "name"), pathType);
        return;
    }
    const Vec2 start = pointOf(object, "startX", "startY");
    const Vec2 middle = pathType == ButtonFloor::PATH_TWO_LEGS ? pointOf(object, "middleX", "middleY") : Vec2::ZERO;
    ButtonFloor* floor = ButtonFloor::create(textOf(object, "path"), pathType, flagOf(object, "isDoorChange"), start,
                                             pointOf(object, "endX", "endY"), middle);
    if (!floor) {
        log("MapLayer: button floor %d without its picture \"%s\" skipped", integerOf(object, "name"),
            textOf(object, "path").c_str());
        return;
    }
    map->addChild(floor, kPlatformZOrder, kFloorTag);
    floor->setPosition(start);
    addFloorBlock(floor, floor->getContentSize());
    button->addFloor(floor);
}

void MapLayer::addButtonMusic() {
    if (mapId != kMusicPlateLevel[0] || levelId != kMusicPlateLevel[1]) {
        return;
    }
    for (const Value& entry : objectsOf(map, kButtonMusicGroup)) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        const std::string type = textOf(object, "type");
        if (type == kOrderType) {
            targetButtonOrder = textOf(object, "name");
        } else if (type == kButtonType) {
            addMusicPlate(object);
        }
    }
}

void MapLayer::addMusicPlate(const ValueMap& object) {
    ButtonMusic* plate = ButtonMusic::create(textOf(object, "musicPath"));
    if (!plate) {
        log("MapLayer: music plate %d without its pictures skipped", integerOf(object, "name"));
        return;
    }
    const Vec2 at = pointOf(object, "x", "y");
    map->addChild(plate, kButtonZOrder, integerOf(object, "name"));
    plate->setName(kButtonName);
    plate->setPosition(at);
    const Size& base = plate->getBaseSp()->getContentSize();
    Sprite* support = Sprite::create();
    map->addChild(support, 0, kFloorTag);
    support->setContentSize(base);
    support->setPosition(at.x, at.y + base.height / 2);
    giveFloorBody(support, base);
    blocks.pushBack(plate);
    buttonMusics.pushBack(plate);
}

void MapLayer::removeDoor(Door* door) {
    if (!door) {
        return;
    }
    const int index = door->getIndex();
    if (index >= 0 && static_cast<size_t>(index) < doorInfos.size()) {
        doorInfos[index] = 0;
    }
    door->removeFromParent();
    doors.eraseObject(door);
}

void MapLayer::removeDoors() {
    for (size_t i = doors.size(); i-- > 0;) {
        removeDoor(doors.at(i));
    }
}

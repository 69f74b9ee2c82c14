/*
 * Builds one group of platforms from map objects and drives them. Init goes through all objects,
 * and addFloor turns the matching ones into MoveFloor children, which are also registered with the
 * level. After that, update calls move on the children while the hero is within the range. The
 * platforms do not step by themselves, so outside the range the whole group stands still.
 */
#include "mechanisms/MoveFloorInfo.h"

#include <new>
#include <string>

#include "base/Log.h"
#include "hero/Cat.h"
#include "mechanisms/MoveFloor.h"
#include "stage/MapLayer.h"
#include "stage/MapLayerShared.h"

using namespace engine;

namespace {

const char* const kFloorType = "floor";
const char* const kTrue = "true";

using mapLayerShared::integerOf;
using mapLayerShared::textOf;

}  // namespace

MoveFloorInfo* MoveFloorInfo::create(MapLayer* level, const ValueVector& objects, int groupId, float fromX, float toX) {
    auto* info = new (std::nothrow) MoveFloorInfo();
    if (info != nullptr && info->init(level, objects, groupId, fromX, toX)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

bool MoveFloorInfo::init(MapLayer* owner, const ValueVector& objects, int id, float from, float to) {
    if (!Node::init()) {
        return false;
    }
    level = owner;
    groupId = id;
    fromX = from;
    toX = to;
    for (const Value& entry : objects) {
        // Entries that are not maps are passed over before asValueMap reads them.
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        // The object's name holds the group number, so both name and type must match for a
        // platform to join.
        if (integerOf(object, "name") == groupId && textOf(object, "type") == kFloorType) {
            addFloor(level, object);
        }
    }
    scheduleUpdate();
    return true;
}

void MoveFloorInfo::addFloor(MapLayer* owner, const ValueMap& object) {
    const std::string path = textOf(object, "path");
    // Just the exact text "true" switches this on; any other text leaves the fixed speed.
    const bool randomSpeed = textOf(object, "randomSpeed") == kTrue;
    const bool randomDir = textOf(object, "randomDir") == kTrue;
    // The snapped position is used twice: MoveFloor takes its first direction from it, and the
    // platform is placed there below.
    const Vec2 position = MapLayer::snapToFloorGrid(integerOf(object, "x"), integerOf(object, "y"),
                                                    integerOf(object, "floorWidth"), integerOf(object, "floorHeight"));
    const std::string moveType = textOf(object, "moveType");
    MoveFloor* floor = nullptr;
    if (moveType == "vertical") {
        // The x of both ends is 0 because a vertical platform reads y alone; the horizontal case
        // mirrors this.
        floor = MoveFloor::create(path, MoveFloor::MOVE_VERTICAL, randomSpeed, randomDir, position,
                                  Vec2(0, static_cast<float>(integerOf(object, "startY"))),
                                  Vec2(0, static_cast<float>(integerOf(object, "endY"))));
    } else if (moveType == "horizontal") {
        floor = MoveFloor::create(path, MoveFloor::MOVE_HORIZONTAL, randomSpeed, randomDir, position,
                                  Vec2(static_cast<float>(integerOf(object, "startX")), 0),
                                  Vec2(static_cast<float>(integerOf(object, "endX")), 0));
    } else {
        // An unknown move type costs just this platform; init goes on with the remaining objects.
        log("MoveFloorInfo: floor of group %d with move type \"%s\" skipped", groupId, moveType.c_str());
        return;
    }
    if (!floor) {
        log("MoveFloorInfo: floor of group %d without its picture \"%s\" skipped", groupId, path.c_str());
        return;
    }
    addChild(floor);
    // Placed before the level is told of it, so addFloorBlock receives a platform that already
    // stands in its spot.
    floor->setPosition(position);
    if (owner) {
        owner->addFloorBlock(floor, floor->getContentSize());
    }
}

void MoveFloorInfo::update(float dt) {
    Cat* hero = level ? level->getCat() : nullptr;
    // Both ends of the range count as inside.
    if (!hero || hero->getPositionX() < fromX || hero->getPositionX() > toX) {
        return;
    }
    // The loop runs over its own list, so a change to the children during a move does not disturb
    // it.
    const Vector<Node*> floors = getChildren();
    for (Node* child : floors) {
        if (auto* floor = dynamic_cast<MoveFloor*>(child)) {
            floor->move(dt);
        }
    }
}

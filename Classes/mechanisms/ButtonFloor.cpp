/*
 * Drives a platform between two ends at constant speed, along one axis or round a right-angled
 * corner. init sorts the points into a shape once; stepOnMove and notStepOnMove then serve as
 * scheduled ticks that hand the rider list to FloorRider, step along the current leg and end the
 * trip when no step is left. Progress lives in the platform's position alone, so a trip can be
 * reversed midway. Whoever schedules a tick also has to set the matching moving flag and sound id,
 * since arrival stops the sound and the schedule only while that flag is set.
 */
#include "mechanisms/ButtonFloor.h"

#include <new>

#include "audio/AudioEngine.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "mechanisms/FloorRider.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const float kSpeed = 150;
const char* const kFirstDoorGroup = "door";
const char* const kSecondDoorGroup = "door1";

void stopSound(unsigned int id) {
    if (UserInfo::getInstance()->isPlayEffectMusic()) {
        AudioEngine::getInstance()->stopEffect(id);
    }
}

}  // namespace

ButtonFloor* ButtonFloor::create(const std::string& path, int pathType, bool isDoorChange, const Vec2& startPos,
                                 const Vec2& endPos, const Vec2& middlePos) {
    auto* floor = new (std::nothrow) ButtonFloor();
    if (floor != nullptr && floor->init(path, pathType, isDoorChange, startPos, endPos, middlePos)) {
        floor->autorelease();
        return floor;
    }
    delete floor;
    return nullptr;
}

bool ButtonFloor::init(const std::string& path, int type, bool doorChange, const Vec2& start, const Vec2& end,
                       const Vec2& middle) {
    if (!Sprite::initWithFile(path)) {
        return false;
    }
    pathType = type;
    isDoorChange = doorChange;
    startPos = start;
    endPos = end;
    middlePos = middle;
    // The first upward step lifts the riders by the height gained since lastPos, so the platform
    // must stand at its start point before it moves; init does not place it there.
    lastPos = start;
    shape = shapeOf();
    return true;
}

// Coordinates are compared exactly, so points slightly out of line give SHAPE_NONE. Start (100,
// 50), middle (100, 300) and end (400, 300) give vertical then horizontal.
ButtonFloor::Shape ButtonFloor::shapeOf() const {
    if (pathType == PATH_STRAIGHT) {
        if (startPos.x == endPos.x) {
            return SHAPE_VERTICAL;
        }
        return startPos.y == endPos.y ? SHAPE_HORIZONTAL : SHAPE_NONE;
    }
    if (startPos.x == middlePos.x && middlePos.y == endPos.y) {
        return SHAPE_VERTICAL_THEN_HORIZONTAL;
    }
    if (startPos.y == middlePos.y && middlePos.x == endPos.x) {
        return SHAPE_HORIZONTAL_THEN_VERTICAL;
    }
    return SHAPE_NONE;
}

void ButtonFloor::stepOnMove(float dt) {
    addOnFloorBlock();
    switch (shape) {
        case SHAPE_VERTICAL:
            if (!stepAlongY(startPos.y, endPos.y, dt)) {
                arriveForward();
            }
            break;
        case SHAPE_HORIZONTAL:
            if (!stepAlongX(startPos.x, endPos.x, dt)) {
                arriveForward();
            }
            break;
        case SHAPE_VERTICAL_THEN_HORIZONTAL:
            // The result is ignored because the position decides: once y has reached the middle
            // this call does nothing and the second leg takes over, even in the same tick as the
            // last vertical step.
            stepAlongY(startPos.y, middlePos.y, dt);
            if (hasReachedY(startPos.y, middlePos.y) && !stepAlongX(middlePos.x, endPos.x, dt)) {
                arriveForward();
            }
            break;
        case SHAPE_HORIZONTAL_THEN_VERTICAL:
            stepAlongX(startPos.x, middlePos.x, dt);
            if (hasReachedX(startPos.x, middlePos.x) && !stepAlongY(middlePos.y, endPos.y, dt)) {
                arriveForward();
            }
            break;
        case SHAPE_NONE:
            break;
    }
}

void ButtonFloor::notStepOnMove(float dt) {
    addOnFloorBlock();
    switch (shape) {
        case SHAPE_VERTICAL:
            if (!stepAlongY(endPos.y, startPos.y, dt)) {
                arriveBack();
            }
            break;
        case SHAPE_HORIZONTAL:
            if (!stepAlongX(endPos.x, startPos.x, dt)) {
                arriveBack();
            }
            break;
        case SHAPE_VERTICAL_THEN_HORIZONTAL:
            // The return takes the legs in reverse order. A platform that turns back on its first
            // leg already has the middle's x, so the horizontal leg counts as reached and it goes
            // straight back along y.
            stepAlongX(endPos.x, middlePos.x, dt);
            if (hasReachedX(endPos.x, middlePos.x) && !stepAlongY(middlePos.y, startPos.y, dt)) {
                arriveBack();
            }
            break;
        case SHAPE_HORIZONTAL_THEN_VERTICAL:
            stepAlongY(endPos.y, middlePos.y, dt);
            if (hasReachedY(endPos.y, middlePos.y) && !stepAlongX(middlePos.x, startPos.x, dt)) {
                arriveBack();
            }
            break;
        case SHAPE_NONE:
            break;
    }
    // Runs on each tick of the return, not just on arrival, so the first portal group is back as
    // soon as the platform sets off.
    if (pathType == PATH_STRAIGHT && isDoorChange) {
        restoreDoorGroup();
    }
}

// The leg's ends give the direction and the limit, and the position is not snapped to the limit.
// With dt 0.02 a step is 3 px: a platform at 99 bound for 100 goes to 102, and the next tick
// returns false, which is what signals arrival.
bool ButtonFloor::stepAlongY(float fromY, float toY, float dt) {
    if (toY > fromY && getPositionY() < toY) {
        step(DIR_UP, dt);
        return true;
    }
    if (toY < fromY && getPositionY() > toY) {
        step(DIR_DOWN, dt);
        return true;
    }
    return false;
}

bool ButtonFloor::stepAlongX(float fromX, float toX, float dt) {
    if (toX > fromX && getPositionX() < toX) {
        step(DIR_RIGHT, dt);
        return true;
    }
    if (toX < fromX && getPositionX() > toX) {
        step(DIR_LEFT, dt);
        return true;
    }
    return false;
}

bool ButtonFloor::hasReachedY(float fromY, float toY) const {
    return (fromY < toY && getPositionY() >= toY) || (fromY > toY && getPositionY() <= toY);
}

bool ButtonFloor::hasReachedX(float fromX, float toX) const {
    return (fromX < toX && getPositionX() >= toX) || (fromX > toX && getPositionX() <= toX);
}

void ButtonFloor::step(DIR dir, float dt) {
    const float distance = kSpeed * dt;
    switch (dir) {
        case DIR_UP:
            setPositionY(getPositionY() + distance);
            break;
        case DIR_DOWN:
            setPositionY(getPositionY() - distance);
            break;
        case DIR_LEFT:
            setPositionX(getPositionX() - distance);
            break;
        case DIR_RIGHT:
            setPositionX(getPositionX() + distance);
            break;
    }
    move(dt, dir);
}

void ButtonFloor::move(float dt, DIR dir) {
    MapLayer* level = FloorRider::levelOf(this);
    Cat* hero = level ? level->getCat() : nullptr;
    switch (dir) {
        case DIR_RIGHT:
        case DIR_LEFT:
            FloorRider::carrySideways(riders, hero, dir == DIR_RIGHT, dt, kSpeed, FloorRider::kButtonFloor);
            break;
        case DIR_UP:
            FloorRider::lift(riders, this, hero, getPositionY() - lastPos.y);
            break;
        case DIR_DOWN:
            FloorRider::lower(riders, this, hero);
            break;
    }
    // Refreshed after a step in any direction; otherwise the next lift would count height that was
    // gained or lost earlier.
    lastPos = getPosition();
}

// The portal switch does not depend on the moving flag, while the sound and the schedule are
// touched only when it is set, so a repeated arrival does not stop them twice.
void ButtonFloor::arriveForward() {
    if (pathType == PATH_STRAIGHT && isDoorChange) {
        UserInfo::getInstance()->setPlayDoor(kSecondDoorGroup);
    }
    if (isStepOnMoving) {
        stopSound(stepOnSoundId);
        unschedule(&ButtonFloor::stepOnMove);
        isStepOnMoving = false;
    }
}

void ButtonFloor::arriveBack() {
    if (isNotStepOnMoving) {
        stopSound(notStepOnSoundId);
        unschedule(&ButtonFloor::notStepOnMove);
        isNotStepOnMoving = false;
    }
}

void ButtonFloor::restoreDoorGroup() {
    UserInfo::getInstance()->setPlayDoor(kFirstDoorGroup);
    if (MapLayer* level = FloorRider::levelOf(this)) {
        level->removeDoors();
    }
}

void ButtonFloor::addOnFloorBlock() {
    FloorRider::addOnFloorBlock(riders, this, FloorRider::levelOf(this), FloorRider::kButtonFloor);
}

bool ButtonFloor::isFloorBlockedDown(const Node* node) const {
    return FloorRider::isFloorBlockedDown(node, this, FloorRider::kButtonFloor);
}

float ButtonFloor::isCatBlockedUp(const Node* node, const Node* floor) const {
    return FloorRider::isCatBlockedUp(node, floor);
}

/*
 * Moves a platform along one axis, turning it round when it has passed its target. Each frame,
 * move lists the riders first, then the method for the current direction either turns the platform
 * or steps it and hands the riders to FloorRider. The direction and targetPos change together: a
 * turn sets the next target on the far side, either the fixed end or a random point. Just the
 * coordinate along the axis of travel is read from startPos, endPos and targetPos.
 */
#include "mechanisms/MoveFloor.h"

#include <new>

#include "core/Global.h"
#include "hero/Cat.h"
#include "mechanisms/FloorRider.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const float kFixedSpeed = 125;
// Random speeds are whole pixels per second from the first up to, not including, the second.
const int kRandomSpeedFrom = 125;
const int kRandomSpeedTo = 300;

int whole(float value) { return static_cast<int>(value); }

Cat* heroOf(const Node* floor) {
    MapLayer* level = FloorRider::levelOf(floor);
    return level ? level->getCat() : nullptr;
}

}  // namespace

MoveFloor* MoveFloor::create(const std::string& path, MOVE_TYPE moveType, bool isRandomSpeed, bool isRandomDir,
                             const Vec2& position, const Vec2& startPos, const Vec2& endPos) {
    auto* floor = new (std::nothrow) MoveFloor();
    if (floor != nullptr && floor->init(path, moveType, isRandomSpeed, isRandomDir, position, startPos, endPos)) {
        floor->autorelease();
        return floor;
    }
    delete floor;
    return nullptr;
}

bool MoveFloor::init(const std::string& path, MOVE_TYPE axis, bool randomSpeed, bool randomDir, const Vec2& position,
                     const Vec2& start, const Vec2& end) {
    if (!Sprite::initWithFile(path)) {
        return false;
    }
    moveType = axis;
    isRandomSpeed = randomSpeed;
    isRandomDir = randomDir;
    startPos = start;
    endPos = end;
    Global::setSrand();
    // The type, random flag and end points must be set by now, since the choice reads them.
    chooseFirstTarget(position);
    return true;
}

void MoveFloor::chooseFirstTarget(const Vec2& position) {
    if (moveType == MOVE_VERTICAL) {
        if (isRandomDir) {
            // The upper bound of randInt is left out, so the 1 makes the end reachable: from 100
            // to 300 the draw gives 100 to 300.
            const int target = Global::randInt(whole(startPos.y), whole(endPos.y + 1));
            targetPos = Vec2(0, static_cast<float>(target));
            // The direction has to point from the position towards the target; otherwise the first
            // frame would find the target passed and turn at once.
            dir = static_cast<float>(target) >= position.y ? DIR_UP : DIR_DOWN;
        } else if (Global::randInt(0, 2) == 0) {
            dir = DIR_UP;
            targetPos = endPos;
        } else {
            dir = DIR_DOWN;
            targetPos = startPos;
        }
        return;
    }
    if (isRandomDir) {
        const int target = Global::randInt(whole(startPos.x), whole(endPos.x + 1));
        targetPos = Vec2(static_cast<float>(target), 0);
        dir = static_cast<float>(target) >= position.x ? DIR_RIGHT : DIR_LEFT;
    } else if (Global::randInt(0, 2) == 0) {
        dir = DIR_RIGHT;
        targetPos = endPos;
    } else {
        dir = DIR_LEFT;
        targetPos = startPos;
    }
}

// Drawn anew for each moving frame, so a platform with random speed changes pace from frame to
// frame, not from trip to trip.
float MoveFloor::drawSpeed() const {
    return isRandomSpeed ? static_cast<float>(Global::randInt(kRandomSpeedFrom, kRandomSpeedTo)) : kFixedSpeed;
}

void MoveFloor::move(float dt) {
    // Riders are found before the step, while they still rest on the platform; after a fast step
    // the probes could miss them.
    addOnFloorBlock();
    switch (dir) {
        case DIR_UP:
            moveUp(dt);
            break;
        case DIR_DOWN:
            moveDown(dt);
            break;
        case DIR_LEFT:
            moveLeft(dt);
            break;
        default:
            moveRight(dt);
            break;
    }
}

void MoveFloor::moveUp(float dt) {
    const float y = getPositionY();
    // The platform turns after passing the target, not on reaching it. With a target of 300 and
    // 125 per second, a frame of 0.02 seconds takes it from 299 to 301.5, and the next frame turns
    // it.
    if (y > targetPos.y) {
        dir = DIR_DOWN;
        // From 301.5 with a start of 100 the draw gives 100 to 300, so the new target lies below
        // the platform.
        targetPos.y = isRandomDir ? static_cast<float>(Global::randInt(whole(startPos.y), whole(y))) : startPos.y;
        return;
    }
    // Kept in a variable because a second drawSpeed call could give another value, and the riders
    // would rise by a different amount than the platform.
    const float dy = drawSpeed() * dt;
    setPositionY(y + dy);
    FloorRider::lift(riders, this, heroOf(this), dy);
}

void MoveFloor::moveDown(float dt) {
    const float y = getPositionY();
    if (y < targetPos.y) {
        dir = DIR_UP;
        targetPos.y = isRandomDir ? static_cast<float>(Global::randInt(whole(y), whole(endPos.y + 1))) : endPos.y;
        return;
    }
    setPositionY(y - drawSpeed() * dt);
    // No distance is passed, as lower reads the platform's new top.
    FloorRider::lower(riders, this, heroOf(this));
}

void MoveFloor::moveLeft(float dt) {
    const float x = getPositionX();
    if (x < targetPos.x) {
        dir = DIR_RIGHT;
        targetPos.x = isRandomDir ? static_cast<float>(Global::randInt(whole(x), whole(endPos.x + 1))) : endPos.x;
        return;
    }
    // One draw serves both the platform and its riders, so they make the same step.
    const float speed = drawSpeed();
    setPositionX(x - speed * dt);
    Cat* hero = heroOf(this);
    FloorRider::carrySideways(riders, hero, false, dt, speed, FloorRider::kMoveFloor);
    // Push comes after the carry, so it sees the hero where the carry left him and skips him if he
    // still stands on the platform.
    FloorRider::push(this, hero, false);
}

void MoveFloor::moveRight(float dt) {
    const float x = getPositionX();
    if (x > targetPos.x) {
        dir = DIR_LEFT;
        // The new target lies between the start and the present x, so a random platform may turn
        // well before reaching the start.
        targetPos.x = isRandomDir ? static_cast<float>(Global::randInt(whole(startPos.x), whole(x))) : startPos.x;
        return;
    }
    const float speed = drawSpeed();
    setPositionX(x + speed * dt);
    Cat* hero = heroOf(this);
    FloorRider::carrySideways(riders, hero, true, dt, speed, FloorRider::kMoveFloor);
    FloorRider::push(this, hero, true);
}

void MoveFloor::addOnFloorBlock() {
    FloorRider::addOnFloorBlock(riders, this, FloorRider::levelOf(this), FloorRider::kMoveFloor);
}

bool MoveFloor::isFloorBlockedDown(const Node* node) const {
    return FloorRider::isFloorBlockedDown(node, this, FloorRider::kMoveFloor);
}

float MoveFloor::isCatBlockedUp(const Node* node) const { return FloorRider::isCatBlockedUp(node, this); }

float MoveFloor::isCatBlockedLeft(const Node* node) const { return FloorRider::isCatBlockedLeft(node, this); }

float MoveFloor::isCatBlockedRight(const Node* node) const { return FloorRider::isCatBlockedRight(node, this); }

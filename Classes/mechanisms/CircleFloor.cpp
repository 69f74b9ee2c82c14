/*
 * Moves two platforms around a circle and takes whatever stands on them along. While the hero is
 * inside the range, each update refreshes both rider lists before either platform moves; then each
 * platform advances its own angle, is placed from it, and hands its change in position to
 * FloorRider for the riders. With the hero out of range both platforms stop where they are.
 */
#include "mechanisms/CircleFloor.h"

#include <cmath>
#include <new>

#include "core/Global.h"
#include "hero/Cat.h"
#include "mechanisms/FloorRider.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

// The angles are kept in this half-open turn, so the two platforms stay exactly a half turn apart.
const float kHalfTurn = 3.141592f;
const float kFullTurn = 6.283184f;
const float kFirstAngle = kHalfTurn;
const float kSecondAngle = 0;
const float kAngularSpeedFrom = 0.4f;
const float kAngularSpeedTo = 0.5f;

}  // namespace

CircleFloor* CircleFloor::create(const std::string& path, const Vec2& a, const Vec2& b, float fromX, float toX) {
    auto* pair = new (std::nothrow) CircleFloor();
    if (pair != nullptr && pair->init(path, a, b, fromX, toX)) {
        pair->autorelease();
        return pair;
    }
    delete pair;
    return nullptr;
}

bool CircleFloor::init(const std::string& path, const Vec2& a, const Vec2& b, float from, float to) {
    if (!Node::init()) {
        return false;
    }
    firstFloor = Sprite::create(path);
    secondFloor = Sprite::create(path);
    if (!firstFloor || !secondFloor) {
        return false;
    }
    firstLastPos = a;
    secondLastPos = b;
    fromX = from;
    toX = to;
    addChild(firstFloor);
    firstFloor->setPosition(a);
    addChild(secondFloor);
    secondFloor->setPosition(b);
    // Only A's height is used: A (100, 50) and B (500, 50) give radius 200 and centre (300, 50).
    radius = (b.x - a.x) / 2;
    centre = Vec2(a.x + radius, a.y);
    firstAngle = kFirstAngle;
    secondAngle = kSecondAngle;
    // One random speed serves both platforms, which keeps them opposite; 0.4 to 0.5 radians a
    // second makes a full turn in about 16 to 13 seconds.
    angularSpeed = Global::randFloat(kAngularSpeedFrom, kAngularSpeedTo);
    scheduleUpdate();
    return true;
}

void CircleFloor::update(float dt) {
    Cat* hero = FloorRider::heroBetween(this, fromX, toX);
    if (!hero) {
        return;
    }
    addOnFloorBlock(firstFloor);
    addOnFloorBlock(secondFloor);
    move(hero, firstFloor, dt);
    move(hero, secondFloor, dt);
}

void CircleFloor::move(Cat* hero, Sprite* floor, float dt) {
    // A sprite other than firstFloor is treated as the second. The references below make the new
    // angle and position persist for the next step.
    const bool first = floor == firstFloor;
    float& angle = first ? firstAngle : secondAngle;
    Vec2& last = first ? firstLastPos : secondLastPos;
    const Vector<Node*>& riders = first ? firstRiders : secondRiders;
    angle += angularSpeed * dt;
    // Keeps the angle from growing without end: 3.15 becomes about -3.133, the same point on the
    // circle.
    if (angle >= kHalfTurn) {
        angle -= kFullTurn;
    }
    const Vec2 now(centre.x + radius * std::sin(angle), centre.y + radius * std::cos(angle));
    floor->setPosition(now);
    const Vec2 before = last;
    last = now;
    // The speed is distance over dt, so over the same dt it amounts to what the platform covered;
    // a zero dt would divide by zero.
    if (dt > 0 && now.x != before.x) {
        const bool toRight = now.x > before.x;
        FloorRider::carrySideways(riders, hero, toRight, dt, std::fabs(now.x - before.x) / dt,
                                  FloorRider::kCircleFloor);
    }
    if (now.y > before.y) {
        FloorRider::lift(riders, floor, hero, now.y - before.y);
    } else if (now.y < before.y) {
        FloorRider::lower(riders, floor, hero);
    }
}

void CircleFloor::addOnFloorBlock(Sprite* floor) {
    Vector<Node*>& riders = floor == firstFloor ? firstRiders : secondRiders;
    FloorRider::addOnFloorBlock(riders, floor, FloorRider::levelOf(this), FloorRider::kCircleFloor);
}

bool CircleFloor::isFloorBlockedDown(const Node* node, const Sprite* floor) const {
    return FloorRider::isFloorBlockedDown(node, floor, FloorRider::kCircleFloor);
}

float CircleFloor::isCatBlockedUp(const Node* node, const Sprite* floor) const {
    return FloorRider::isCatBlockedUp(node, floor);
}

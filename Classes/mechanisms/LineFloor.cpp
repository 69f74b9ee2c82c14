/*
 * Runs a pair of platforms that travel one way and jump back to begin again. While the hero is in
 * range, update lists the riders of both platforms, then moves them one after the other, and
 * FloorRider brings the riders along. Each platform has its own rider list, chosen by comparing
 * its pointer with firstFloor. Outside the range both platforms stay where they are.
 */
#include "mechanisms/LineFloor.h"

#include <new>

#include "hero/Cat.h"
#include "mechanisms/FloorRider.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const float kRiseSpeed = 200;
const float kSinkSpeed = 150;
// A rising platform leaves its run this far below the run's top and comes back this far below
// its bottom; a sinking one leaves at the bottom and comes back this far above the top.
const float kRiseExitBelowEnd = 200;
const float kRiseEntryBelowStart = 700;
const float kSinkEntryAboveEnd = 500;

}  // namespace

LineFloor* LineFloor::create(const std::string& path, DIR dir, const Vec2& a, const Vec2& b, float fromX, float toX,
                             float startY, float endY) {
    auto* pair = new (std::nothrow) LineFloor();
    if (pair != nullptr && pair->init(path, dir, a, b, fromX, toX, startY, endY)) {
        pair->autorelease();
        return pair;
    }
    delete pair;
    return nullptr;
}

bool LineFloor::init(const std::string& path, DIR direction, const Vec2& a, const Vec2& b, float from, float to,
                     float runStart, float runEnd) {
    if (!Node::init()) {
        return false;
    }
    firstFloor = Sprite::create(path);
    secondFloor = Sprite::create(path);
    // Checked before either sprite is added, so a missing picture fails init and create deletes
    // the node.
    if (!firstFloor || !secondFloor) {
        return false;
    }
    dir = direction;
    firstStartPos = a;
    secondStartPos = b;
    fromX = from;
    toX = to;
    startY = runStart;
    endY = runEnd;
    addChild(firstFloor);
    firstFloor->setPosition(a);
    addChild(secondFloor);
    secondFloor->setPosition(b);
    scheduleUpdate();
    return true;
}

void LineFloor::update(float dt) {
    Cat* hero = FloorRider::heroBetween(this, fromX, toX);
    if (!hero) {
        return;
    }
    // Both lists are built before either platform moves, so the riders of the second are not
    // judged after the first has shifted them.
    addOnFloorBlock(firstFloor);
    addOnFloorBlock(secondFloor);
    move(hero, firstFloor, dt);
    move(hero, secondFloor, dt);
}

void LineFloor::move(Cat* hero, Sprite* floor, float dt) {
    const Vector<Node*>& riders = floor == firstFloor ? firstRiders : secondRiders;
    const float y = floor->getPositionY();
    if (dir == DIR_UP) {
        // With a run from 0 to 1000, a rising platform jumps at 800 to -700. The frame ends there,
        // so riders stay behind instead of being dragged across the jump.
        if (y >= endY - kRiseExitBelowEnd) {
            floor->setPositionY(startY - kRiseEntryBelowStart);
            return;
        }
        floor->setPositionY(y + kRiseSpeed * dt);
        // The platform moves first because lift measures the hero against its new box; dy must
        // equal the step just made or stones would drift off.
        FloorRider::lift(riders, floor, hero, kRiseSpeed * dt);
        return;
    }
    // With the same run a sinking platform jumps from 0 to 1500, again without its riders.
    if (y <= startY) {
        floor->setPositionY(endY + kSinkEntryAboveEnd);
        return;
    }
    floor->setPositionY(y - kSinkSpeed * dt);
    FloorRider::lower(riders, floor, hero);
}

void LineFloor::addOnFloorBlock(Sprite* floor) {
    Vector<Node*>& riders = floor == firstFloor ? firstRiders : secondRiders;
    FloorRider::addOnFloorBlock(riders, floor, FloorRider::levelOf(this), FloorRider::kLineFloor);
}

bool LineFloor::isFloorBlockedDown(const Node* node, const Sprite* floor) const {
    return FloorRider::isFloorBlockedDown(node, floor, FloorRider::kLineFloor);
}

float LineFloor::isCatBlockedUp(const Node* node, const Sprite* floor) const {
    return FloorRider::isCatBlockedUp(node, floor);
}

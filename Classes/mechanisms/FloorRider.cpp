/*
 * Works out which nodes stand on a platform and moves them along with it. A frame runs in a fixed
 * order: addOnFloorBlock rebuilds the rider list while the platform is still in its old place, the
 * platform moves, then carrySideways, lift or lower shifts the riders against its new box. Push
 * follows a sideways carry and shoves a hero who is beside the platform, not on it. Nothing is
 * kept here between frames; the list belongs to the caller. A hero may also stand on a stone that
 * rides the platform, so stones move before the hero is measured against them.
 */
#include "mechanisms/FloorRider.h"

#include "base/Rect.h"
#include "base/Vec2.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "enemies/Enemy.h"
#include "hero/Cat.h"
#include "hero/MagicSpecialBullet.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const int kStoneTag = 2;
const int kFlyDragonTag = 25;
// Taken from the bottom of the fly dragon's box, this reaches far deeper than the 2 or 3 of the
// rules, so a dragon whose box ends well above the platform still counts as riding it.
const float kFlyDragonStandingDepth = 60;
// The enemy kinds that ride platforms on the last map: fly dragon, roller, dog and sorcerer.
const int kRidingEnemyTags[] = {25, 26, 27, 28};
const int kRidingEnemyMap = 10;
// Above a rising platform the hero ends a little higher than above a stone or a sinking one,
// so the next rising frame still finds it standing.
const float kLiftMargin = 0.2f;
const float kLowerMargin = 0.1f;
const float kPushMargin = 0.2f;

bool isRidingEnemy(const Node* node) {
    for (int tag : kRidingEnemyTags) {
        if (node->getTag() == tag) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The values are standingDepth, carriesEnemies and testsSideCarry. The depth has to stay larger
// than the lift and lower margins, or a rider left 0.2 above the top would be lost on the next
// frame.
const FloorRider::Rules FloorRider::kMoveFloor = {2, true, true};
const FloorRider::Rules FloorRider::kCircleFloor = {3, true, false};
const FloorRider::Rules FloorRider::kLineFloor = {2, false, true};
const FloorRider::Rules FloorRider::kButtonFloor = {2, false, true};

MapLayer* FloorRider::levelOf(const Node* floor) {
    // The walk starts at the parent, so a platform may hang at any depth below its level.
    for (Node* node = floor ? floor->getParent() : nullptr; node; node = node->getParent()) {
        if (auto* level = dynamic_cast<MapLayer*>(node)) {
            return level;
        }
    }
    return nullptr;
}

Cat* FloorRider::heroBetween(const Node* floor, float fromX, float toX) {
    MapLayer* level = levelOf(floor);
    Cat* hero = level ? level->getCat() : nullptr;
    // Both ends belong to the range: with 100 to 500, a hero at exactly 500 is still returned.
    if (!hero || hero->getPositionX() < fromX || hero->getPositionX() > toX) {
        return nullptr;
    }
    return hero;
}

// Probes three points under the node's feet, at its right edge, middle and left edge, and one hit
// is enough. With a platform top at 100 and a depth of 2, feet at 100.2 probe at 98.2 and hit,
// while feet at 103 probe at 101 and miss.
bool FloorRider::isFloorBlockedDown(const Node* node, const Node* floor, const Rules& rules) {
    if (!node || !floor) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const bool deep = rules.carriesEnemies && node->getTag() == kFlyDragonTag;
    const float y = box.getMinY() - (deep ? kFlyDragonStandingDepth : rules.standingDepth);
    const Rect floorBox = floor->getBoundingBox();
    return floorBox.containsPoint(Vec2(box.getMaxX(), y)) || floorBox.containsPoint(Vec2(box.getMidX(), y)) ||
           floorBox.containsPoint(Vec2(box.getMinX(), y));
}

void FloorRider::addOnFloorBlock(Vector<Node*>& riders, const Node* floor, MapLayer* level, const Rules& rules) {
    // Cleared before the hero is looked up, so without a level or hero the list ends empty instead
    // of keeping last frame's riders.
    riders.clear();
    Cat* hero = level ? level->getCat() : nullptr;
    if (!hero) {
        return;
    }
    if (isFloorBlockedDown(hero, floor, rules)) {
        riders.pushBack(hero);
    }
    for (MagicSpecialBullet* bullet : hero->specialBullets) {
        // Stones are reached through the hero's own bullets; other bullet types are left out even
        // when they touch the platform.
        if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STONE &&
            isFloorBlockedDown(bullet, floor, rules)) {
            riders.pushBack(bullet);
        }
    }
    // Enemies need both the platform's rule and the right map; everywhere else the list ends with
    // the hero and the stones.
    if (!rules.carriesEnemies || UserInfo::getInstance()->getPlayMapId() != kRidingEnemyMap) {
        return;
    }
    for (Enemy* enemy : level->enemies) {
        if (isRidingEnemy(enemy) && isFloorBlockedDown(enemy, floor, rules)) {
            riders.pushBack(enemy);
        }
    }
}

float FloorRider::isCatBlockedUp(const Node* node, const Node* floor) {
    if (!node || !floor) {
        return 0;
    }
    const Rect box = node->getBoundingBox();
    const Rect floorBox = floor->getBoundingBox();
    // Boxes that meet give at least the margin, so 0 can stand for "apart". A top at 103.3 and
    // feet at 100.2 give 3.3, which puts the feet at 103.5.
    return box.intersectsRect(floorBox) ? floorBox.getMaxY() - box.getMinY() + kLiftMargin : 0;
}

float FloorRider::isCatBlockedLeft(const Node* hero, const Node* floor) {
    if (!hero || !floor) {
        return 0;
    }
    const Rect box = hero->getBoundingBox();
    const Rect floorBox = floor->getBoundingBox();
    // A hero standing on the platform is already carried by carrySideways, so shoving him as well
    // would move him twice. A right edge at 205 against a platform starting at 200 gives 5.2.
    if (!box.intersectsRect(floorBox) || isFloorBlockedDown(hero, floor, kMoveFloor)) {
        return 0;
    }
    return box.getMaxX() - floorBox.getMinX() + kPushMargin;
}

float FloorRider::isCatBlockedRight(const Node* hero, const Node* floor) {
    if (!hero || !floor) {
        return 0;
    }
    const Rect box = hero->getBoundingBox();
    const Rect floorBox = floor->getBoundingBox();
    if (!box.intersectsRect(floorBox) || isFloorBlockedDown(hero, floor, kMoveFloor)) {
        return 0;
    }
    return floorBox.getMaxX() - box.getMinX() + kPushMargin;
}

// The riders must come from addOnFloorBlock in the same frame: with no hero that list is empty,
// which keeps both loops from using a null hero.
void FloorRider::carrySideways(const Vector<Node*>& riders, Cat* hero, bool toRight, float dt, float speed,
                               const Rules& rules) {
    const float step = toRight ? speed * dt : -speed * dt;
    for (Node* rider : riders) {
        if (rider == hero) {
            moveHeroSideways(hero, toRight, dt, speed, rules.testsSideCarry);
        } else {
            rider->setPositionX(rider->getPositionX() + step);
        }
    }
    // A second pass takes along a hero who stands on a riding stone, checked after the stones have
    // moved.
    for (Node* rider : riders) {
        if (isStone(rider) && Global::isFloorBlockedDown(hero, rider)) {
            moveHeroSideways(hero, toRight, dt, speed, rules.testsSideCarry);
        }
    }
}

void FloorRider::lift(const Vector<Node*>& riders, const Node* floor, Cat* hero, float dy) {
    // The hero is left out because his rise is measured from the overlap below, not taken from dy.
    for (Node* rider : riders) {
        if (rider != hero) {
            rider->setPositionY(rider->getPositionY() + dy);
        }
    }
    if (!hero) {
        return;
    }
    for (Node* rider : riders) {
        if (!isStone(rider)) {
            continue;
        }
        const float onStone = Global::isCatBlockedUp(hero, rider);
        if (onStone != 0) {
            hero->catMoveUp(onStone);
        }
    }
    // Measured after the stones, from the hero's box as they left it, so a hero already raised
    // clear of the platform is not raised again.
    const float onFloor = isCatBlockedUp(hero, floor);
    if (onFloor != 0) {
        hero->catMoveUp(onFloor);
    }
}

void FloorRider::lower(const Vector<Node*>& riders, const Node* floor, Cat* hero) {
    const float floorTop = floor->getBoundingBox().getMaxY();
    for (Node* rider : riders) {
        // The drop comes from the gap, not from the platform's speed. With the top now at 97.5 and
        // feet at 100.1 it is 2.5, leaving the feet at 97.6.
        const float drop = rider->getBoundingBox().getMinY() - floorTop - kLowerMargin;
        if (rider == hero) {
            hero->catMoveDown(drop);
        } else {
            rider->setPositionY(rider->getPositionY() - drop);
        }
    }
    if (!hero) {
        return;
    }
    // The stones are already down, so the hero is lowered onto a stone's new top, here without a
    // margin.
    for (Node* rider : riders) {
        if (isStone(rider) && Global::isFloorBlockedDown(hero, rider)) {
            hero->catMoveDown(hero->getBoundingBox().getMinY() - rider->getBoundingBox().getMaxY());
        }
    }
}

void FloorRider::push(const Node* floor, Cat* hero, bool toRight) {
    if (!hero) {
        return;
    }
    if (toRight) {
        const float distance = isCatBlockedRight(hero, floor);
        if (distance != 0) {
            hero->catMoveRight(distance);
        }
    } else {
        const float distance = isCatBlockedLeft(hero, floor);
        if (distance != 0) {
            hero->catMoveLeft(distance);
        }
    }
}

void FloorRider::moveHeroSideways(Cat* hero, bool toRight, float dt, float speed, bool tested) {
    if (tested) {
        toRight ? hero->catMoveRight(dt, speed) : hero->catMoveLeft(dt, speed);
    } else {
        toRight ? hero->catMoveRight_1(dt, speed) : hero->catMoveLeft_1(dt, speed);
    }
}

bool FloorRider::isStone(const Node* node) { return node->getTag() == kStoneTag; }

/*
 * Builds two masked, swirling portals and moves the hero between them. Each update on a grounded
 * hero looks at where he is: touching an outer strip sets the door state, being in the passage
 * with that state set tries a transit, and anywhere else clears it. A transit is a sequence of
 * actions run by the hero, not by the pair, so it carries on if the pair is removed meanwhile.
 * Much of the geometry depends on whether the left end really lies to the left of the right one.
 */
#include "mechanisms/Door.h"

#include <cmath>
#include <new>

#include "actions/CallFunc.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "hero/Cat.h"
#include "nodes/ClippingNode.h"
#include "scene/Director.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const char* const kStencilFrame = "m0036.png";
const char* const kFrameFrame = "m0037.png";
const char* const kSwirlFrame = "m0038x2.png";
const int kFrameZOrder = 1;
const int kClipZOrder = 0;
const float kAlphaThreshold = 0.5f;
const float kSwirlScale = 2.0f;
const float kSwirlTurnSeconds = 25;
const float kSwirlTurnDegrees = 360;
// A hit strip is this share of its portal's width.
const float kStripShare = 0.2f;
// Ends less than this far apart in height count as level with each other.
const float kLevelEnds = 5;
// How far past the entry the hero walks before the transit starts, and for a reversed pair
// how far the zones reach beyond the ends.
const float kOrderedRightThreshold = 60;
const float kThreshold = 30;
const float kReversedZoneReach = 200;
const float kShrunkScale = 0.2f;
const float kShrinkSeconds = 0.3f;
// The hero comes out this far inside the far end.
const float kArrivalInset = 60;

}  // namespace

Door* Door::create(int pairIndex, const Vec2& left, const Vec2& right) {
    auto* door = new (std::nothrow) Door();
    if (door != nullptr && door->init(pairIndex, left, right)) {
        door->autorelease();
        return door;
    }
    delete door;
    return nullptr;
}

bool Door::init(int pairIndex, const Vec2& left, const Vec2& right) {
    if (!Node::init()) {
        return false;
    }
    index = pairIndex;
    leftPos = left;
    rightPos = right;
    if (!addPortal(leftPos, false) || !addPortal(rightPos, true)) {
        log("Door: the portal pictures are missing");
        return false;
    }
    scheduleUpdate();
    return true;
}

bool Door::addPortal(const Vec2& end, bool mirrored) {
    Sprite* frame = Sprite::createWithSpriteFrameName(kFrameFrame);
    Sprite* stencil = Sprite::createWithSpriteFrameName(kStencilFrame);
    Sprite* swirl = Sprite::createWithSpriteFrameName(kSwirlFrame);
    ClippingNode* clip = stencil ? ClippingNode::create(stencil) : nullptr;
    if (!frame || !swirl || !clip) {
        return false;
    }
    const Size& frameSize = frame->getContentSize();
    // The end is the lower right corner of the left frame and the lower left corner of the right
    // one: for an end at (400, 100) and an 80 by 200 frame, the centre is (360, 200) or, mirrored,
    // (440, 200).
    const Vec2 at = mirrored ? Vec2(end.x + frameSize.width / 2, end.y + frameSize.height / 2)
                             : Vec2(end.x - frameSize.width / 2, end.y + frameSize.height / 2);
    addChild(frame, kFrameZOrder);
    frame->setPosition(at);
    frame->setFlippedX(mirrored);
    addChild(clip, kClipZOrder);
    clip->setInverted(false);
    clip->setAlphaThreshold(kAlphaThreshold);
    clip->setPosition(at);
    stencil->setFlippedX(mirrored);
    const Size& swirlSize = swirl->getContentSize();
    const Size& stencilSize = stencil->getContentSize();
    swirl->setScale(kSwirlScale);
    clip->addChild(swirl);
    if (mirrored) {
        swirl->setPosition(swirlSize.width - stencilSize.width, swirlSize.height - stencilSize.height);
        swirl->runAction(RepeatForever::create(RotateBy::create(kSwirlTurnSeconds, -kSwirlTurnDegrees)));
        rightStencil = stencil;
    } else {
        swirl->setPosition(swirlSize.width - stencilSize.width, stencilSize.height - swirlSize.height);
        swirl->runAction(RepeatForever::create(RotateBy::create(kSwirlTurnSeconds, kSwirlTurnDegrees)));
        leftStencil = stencil;
    }
    return true;
}

// The stencil pointers are set by addPortal, so the sizes can be asked for only after init has
// succeeded.
const Size& Door::getLeftContentSize() const { return leftStencil->getContentSize(); }

const Size& Door::getRightContentSize() const { return rightStencil->getContentSize(); }

// With the left end at x 400 and a stencil 100 wide, this strip spans 380 to 400; the right strip
// starts at its end and reaches 20 outward.
Rect Door::getLeftBoundingBox() const {
    const Size& size = getLeftContentSize();
    return Rect(leftPos.x - kStripShare * size.width, leftPos.y, kStripShare * size.width, size.height);
}

Rect Door::getRightBoundingBox() const {
    const Size& size = getRightContentSize();
    return Rect(rightPos.x, rightPos.y, kStripShare * size.width, size.height);
}

void Door::update(float) {
    auto* level = MapLayer::ofMap(getParent());
    Cat* hero = level ? level->getCat() : nullptr;
    // A hero in the air keeps his door state, and the off-screen removal below waits as well.
    if (!hero || hero->isAIR()) {
        return;
    }
    const Rect box = hero->getBoundingBox();
    if (box.intersectsRect(getLeftBoundingBox()) || box.intersectsRect(getRightBoundingBox())) {
        hero->setInDoor(true);
    } else if (isInPassage(hero)) {
        tryTransit(level, hero);
    } else {
        hero->setInDoor(false);
    }
    if (isOffScreen(level)) {
        // Kept last, since the pair may be gone once the level drops it.
        level->removeDoor(this);
    }
}

bool Door::isInPassage(const Cat* hero) const {
    if (!hero->isInDoor()) {
        return false;
    }
    const Rect box = hero->getBoundingBox();
    if (leftPos.x < rightPos.x) {
        return box.getMaxX() > getLeftBoundingBox().getMinX() && box.getMinX() < getRightBoundingBox().getMaxX();
    }
    // The ends are crossed, so each gets its own zone instead of one span between them. With left
    // 1000, right 300 and stencils 100 wide, the zones are 1000 to 1200 and 100 to 320.
    const bool zoneA = box.getMaxX() > leftPos.x && box.getMinX() < getLeftBoundingBox().getMaxX() + kReversedZoneReach;
    const bool zoneB =
        box.getMaxX() > rightPos.x - kReversedZoneReach && box.getMinX() < getRightBoundingBox().getMaxX();
    return zoneA || zoneB;
}

void Door::tryTransit(MapLayer* level, Cat* hero) {
    const bool ordered = leftPos.x < rightPos.x;
    const bool endsLevel = std::fabs(leftPos.y - rightPos.y) <= kLevelEnds;
    const Vec2& at = hero->getPosition();
    if (hero->getDir() == Cat::DIR_RIGHT) {
        const float threshold = ordered ? kOrderedRightThreshold : kThreshold;
        // When the ends differ in height, a hero already at the exit's height counts as arrived
        // and is not sent again. With the left end at x 400 he must get past 460 in an ordered
        // pair, 430 in a reversed one.
        if (std::fabs(at.x - leftPos.x) > threshold && (endsLevel || std::fabs(at.y - rightPos.y) > kLevelEnds)) {
            startTransit(level, hero, true, ordered);
        }
        return;
    }
    if (std::fabs(at.x - rightPos.x) > kThreshold && (endsLevel || std::fabs(at.y - leftPos.y) > kLevelEnds)) {
        startTransit(level, hero, false, !ordered);
    }
}

void Door::startTransit(MapLayer* level, Cat* hero, bool toRight, bool scrollsLeft) {
    // The flag lives on the hero, so a transit started by one pair also holds off the others.
    if (hero->inTransit) {
        return;
    }
    hero->inTransit = true;
    const Vec2 destination =
        toRight ? Vec2(rightPos.x - kArrivalInset, rightPos.y) : Vec2(leftPos.x + kArrivalInset, leftPos.y);
    // The pair itself is not captured, because it may be removed before this step runs.
    auto arrive = [level, hero, destination, scrollsLeft]() {
        const float oldX = hero->getPositionX();
        hero->setPosition(destination);
        const float time = hero->getLastDelta();
        if (time <= 0) {
            return;
        }
        // The camera takes the whole jump in one step: from x 460 to 940 with a delta of 0.016 the
        // speed is 30000, and 30000 times 0.016 is 480.
        if (scrollsLeft) {
            level->mapMoveLeft(time, (destination.x - oldX) / time);
        } else {
            level->mapMoveRight(time, (oldX - destination.x) / time);
        }
    };
    std::shared_ptr<bool> pairRemoved = removed;
    auto finish = [hero, pairRemoved]() {
        hero->inTransit = false;
        if (*pairRemoved) {
            hero->setInDoor(false);
        }
    };
    hero->runAction(Sequence::create(ScaleTo::create(kShrinkSeconds, kShrunkScale), CallFunc::create(arrive),
                                     ScaleTo::create(kShrinkSeconds, 1.0f), CallFunc::create(finish)));
}

bool Door::isOffScreen(const MapLayer* level) const {
    const TileMap* map = level->getMap();
    const float windowWidth = Director::getInstance()->getWinSize().width;
    const float leftX = map->convertToWorldSpace(leftPos).x;
    const float rightX = map->convertToWorldSpace(rightPos).x;
    const float leftWidth = getLeftContentSize().width;
    const float rightWidth = getRightContentSize().width;
    // The pair goes only when both ends are out on the same side. In a window 1280 wide with
    // stencils 100 wide, an ordered pair goes once its left end passes 1380 or its right end drops
    // below -100; a reversed pair once its left end drops below -200 or its right end passes 1380.
    if (leftPos.x < rightPos.x) {
        return leftX > leftWidth + windowWidth || rightX < -rightWidth;
    }
    return leftX < -2 * leftWidth || rightX > leftWidth + windowWidth;
}

void Door::onExit() {
    Node* map = getParent();
    auto* level = map && map->isRunning() ? MapLayer::ofMap(map) : nullptr;
    Cat* hero = level ? level->getCat() : nullptr;
    *removed = true;
    // During a transit the state is left to its last step, which sees the removed flag and clears
    // it, as the pair gets no more updates.
    if (hero && hero->isInDoor() && !hero->inTransit) {
        hero->setInDoor(false);
    }
    Node::onExit();
}

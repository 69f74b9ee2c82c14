/*
 * Moves a plate against whatever presses it and drives the attached floors. Each frame update
 * gathers the possible pressers anew: an overlap pushes the plate in, a presser still inside the
 * plate's rest box lets it out only as far as the gap, and with neither it returns to rest and
 * releases. Presses and releases pass through setStepOn, which acts only on a change and swaps the
 * floors' scheduled moves. Plate positions are relative to the button, while the boxes compared
 * are in its parent's space.
 */
#include "mechanisms/CastleButton.h"

#include <algorithm>
#include <new>

#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicSpecialBullet.h"
#include "mechanisms/FloorRider.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kBaseFrame = "m0342.png";
const char* const kPlateFrame = "m0343.png";
// The base is drawn over the plate, so the plate slips out of sight behind it as it is pushed in.
const int kBaseZOrder = 1;
const int kPlateZOrder = 0;
const char* const kButtonName = "castleButton";
// How close to the base the plate must come for a press.
const float kPressReach = 10;
// Wall buttons feel a presser this far beyond their plate's rest place.
const float kWallRestMargin = 5;
// Where the deepest-push and the nearest-presser searches start.
const float kNoPenetration = -100;
const float kNoGap = 100;
const int kPressTip = 41;
const char* const kPressSound = "sound/s074.mp3";
const char* const kTravelSound = "sound/s027.mp3";

unsigned int playTravelSound() { return AudioEngine::getInstance()->playEffect(kTravelSound, false, 1, 0, 1); }

}  // namespace

CastleButton* CastleButton::create(DIR dir, bool isEffectByMoveFloor) {
    auto* button = new (std::nothrow) CastleButton();
    if (button != nullptr && button->init(dir, isEffectByMoveFloor)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

// The order matters: layOut reads dir, and plateRestPos can be taken only after layOut has placed
// the plate. A missing picture makes init fail, and create then deletes the button.
bool CastleButton::init(DIR side, bool pressedByFloors) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    dir = side;
    isEffectByMoveFloor = pressedByFloors;
    baseSp = Sprite::createWithSpriteFrameName(kBaseFrame);
    plateSp = Sprite::createWithSpriteFrameName(kPlateFrame);
    if (!baseSp || !plateSp) {
        return false;
    }
    addChild(baseSp, kBaseZOrder);
    addChild(plateSp, kPlateZOrder);
    layOut();
    plateRestPos = plateSp->getPosition();
    setDir(dir);
    scheduleUpdate();
    return true;
}

// The button's own position is the middle of the base's back, and the plate starts where the base
// ends. With a base 20 high and a plate 12 high, DIR_UP puts their centres at 10 and 26, so the
// plate spans 20 to 32.
void CastleButton::layOut() {
    const float hb = baseSp->getContentSize().height;
    const float hp = plateSp->getContentSize().height;
    switch (dir) {
        case DIR_UP:
            baseSp->setPosition(0, hb / 2);
            plateSp->setPosition(0, hb + hp / 2);
            break;
        case DIR_DOWN:
            baseSp->setPosition(0, -hb / 2);
            plateSp->setPosition(0, -hb - hp / 2);
            break;
        case DIR_LEFT:
            baseSp->setPosition(-hb / 2, 0);
            plateSp->setPosition(-hb - hp / 2, 0);
            break;
        case DIR_RIGHT:
            baseSp->setPosition(hb / 2, 0);
            plateSp->setPosition(hb + hp / 2, 0);
            break;
    }
}

// Turns the pictures only; layOut sets their places. They are drawn facing up, hence no turn for
// DIR_UP.
void CastleButton::setDir(DIR value) {
    dir = value;
    float degrees = 0;
    switch (dir) {
        case DIR_LEFT:
            degrees = -90;
            break;
        case DIR_RIGHT:
            degrees = 90;
            break;
        case DIR_DOWN:
            degrees = 180;
            break;
        case DIR_UP:
            return;
    }
    baseSp->setRotation(degrees);
    plateSp->setRotation(degrees);
}

// Turning a sprite leaves its content size unturned, so width and height swap for wall buttons. A
// 60 by 20 base at (100, 50) facing left gives x 80, y 20, width 20, height 60.
Rect CastleButton::getBoundingBox() const {
    const Size& base = baseSp->getContentSize();
    const Vec2& at = getPosition();
    switch (dir) {
        case DIR_LEFT:
            return Rect(at.x - base.height, at.y - base.width / 2, base.height, base.width);
        case DIR_RIGHT:
            return Rect(at.x, at.y - base.width / 2, base.height, base.width);
        case DIR_UP:
            return Rect(at.x - base.width / 2, at.y, base.width, base.height);
        case DIR_DOWN:
            break;
    }
    return Rect(at.x - base.width / 2, at.y - base.height, base.width, base.height);
}

Rect CastleButton::plateRect(const Vec2& platePos) const {
    const Size& plate = plateSp->getContentSize();
    const Vec2& at = getPosition();
    if (dir == DIR_UP || dir == DIR_DOWN) {
        return Rect(at.x - plate.width / 2, at.y + platePos.y - plate.height / 2, plate.width, plate.height);
    }
    return Rect(at.x + platePos.x - plate.height / 2, at.y - plate.width / 2, plate.height, plate.width);
}

Rect CastleButton::currentPlateRect() const { return plateRect(plateSp->getPosition()); }

// The margin shifts the box outward without widening it, so a wall plate may follow a presser up
// to 5 past its rest place.
Rect CastleButton::restPlateRect() const {
    Rect rest = plateRect(plateRestPos);
    if (dir == DIR_LEFT) {
        rest.origin.x -= kWallRestMargin;
    } else if (dir == DIR_RIGHT) {
        rest.origin.x += kWallRestMargin;
    }
    return rest;
}

// The push is tried first, as it alone can register a press. While the plate follows a presser out
// the pressed state is kept; release comes only when the rest box is clear too.
void CastleButton::update(float) {
    collectPressers();
    const Rect plate = currentPlateRect();
    if (pushPlateIn(plate) || followPresserOut(plate)) {
        return;
    }
    plateSp->setPosition(plateRestPos);
    setStepOn(false);
}

// With no level or hero the list stays empty, so the plate returns to rest and the button
// releases. isblockTouchButton reads the same list, so its answer is as of the last update.
void CastleButton::collectPressers() {
    pressers.clear();
    MapLayer* level = FloorRider::levelOf(this);
    Cat* hero = level ? level->getCat() : nullptr;
    if (!hero) {
        return;
    }
    pressers.pushBack(hero);
    if (isEffectByMoveFloor) {
        for (Node* block : level->blocks) {
            // Blocks with this name are skipped, so a button listed among the blocks under it does
            // not press itself.
            if (block->getName() != kButtonName) {
                pressers.pushBack(block);
            }
        }
        return;
    }
    for (MagicSpecialBullet* bullet : hero->specialBullets) {
        if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STONE) {
            pressers.pushBack(bullet);
        }
    }
}

// Moves the plate by the deepest overlap, so that it clears each presser and not just the first.
// Facing up, with the plate's top at 32 and a hero's feet at 27, the plate goes down by 5.
bool CastleButton::pushPlateIn(const Rect& plate) {
    float deepest = kNoPenetration;
    bool touched = false;
    for (Node* presser : pressers) {
        const Rect box = presser->getBoundingBox();
        if (!box.intersectsRect(plate)) {
            continue;
        }
        touched = true;
        switch (dir) {
            case DIR_UP:
                deepest = std::max(deepest, plate.getMaxY() - box.getMinY());
                break;
            case DIR_DOWN:
                deepest = std::max(deepest, box.getMaxY() - plate.getMinY());
                break;
            case DIR_LEFT:
                deepest = std::max(deepest, box.getMaxX() - plate.getMinX());
                break;
            case DIR_RIGHT:
                deepest = std::max(deepest, plate.getMaxX() - box.getMinX());
                break;
        }
    }
    if (!touched) {
        return false;
    }
    Vec2 at = plateSp->getPosition();
    if (dir == DIR_UP) {
        at.y -= deepest;
    } else if (dir == DIR_DOWN) {
        at.y += deepest;
    } else if (dir == DIR_LEFT) {
        at.x += deepest;
    } else {
        at.x -= deepest;
    }
    plateSp->setPosition(at);
    // The box passed in dates from before this push, so a plate that comes within reach now counts
    // as pressed no sooner than a later frame in which it is still touched.
    if (isPressedAt(plate)) {
        setStepOn(true);
    }
    return true;
}

// Compares the outer edges of plate and base. Facing up with the base's top at 20, a plate top of
// 30 is pressed and 31 is not.
bool CastleButton::isPressedAt(const Rect& plate) const {
    const Rect base = getBoundingBox();
    switch (dir) {
        case DIR_UP:
            return plate.getMaxY() <= base.getMaxY() + kPressReach;
        case DIR_DOWN:
            return plate.getMinY() >= base.getMinY() - kPressReach;
        case DIR_LEFT:
            return plate.getMinX() >= base.getMinX() - kPressReach;
        case DIR_RIGHT:
            break;
    }
    return plate.getMaxX() <= base.getMaxX() + kPressReach;
}

// Takes the smallest gap, so the plate stops at the closest presser instead of passing into it.
// With the plate's top at 22 and feet at 26 and 30, it rises by 4.
bool CastleButton::followPresserOut(const Rect& plate) {
    const Rect rest = restPlateRect();
    float nearest = kNoGap;
    bool touched = false;
    for (Node* presser : pressers) {
        const Rect box = presser->getBoundingBox();
        if (!box.intersectsRect(rest)) {
            continue;
        }
        touched = true;
        switch (dir) {
            case DIR_UP:
                nearest = std::min(nearest, box.getMinY() - plate.getMaxY());
                break;
            case DIR_DOWN:
                nearest = std::min(nearest, plate.getMinY() - box.getMaxY());
                break;
            case DIR_LEFT:
                nearest = std::min(nearest, plate.getMinX() - box.getMaxX());
                break;
            case DIR_RIGHT:
                nearest = std::min(nearest, box.getMinX() - plate.getMaxX());
                break;
        }
    }
    if (!touched) {
        return false;
    }
    Vec2 at = plateSp->getPosition();
    if (dir == DIR_UP) {
        at.y += nearest;
    } else if (dir == DIR_DOWN) {
        at.y -= nearest;
    } else if (dir == DIR_LEFT) {
        at.x -= nearest;
    } else {
        at.x += nearest;
    }
    plateSp->setPosition(at);
    return true;
}

bool CastleButton::isblockTouchButton(const Rect& rect) const {
    for (Node* presser : pressers) {
        if (presser->getBoundingBox().intersectsRect(rect)) {
            return true;
        }
    }
    return false;
}

// The early return keeps the floors from being restarted on every frame of a held press. A floor
// added while the button is down waits for the next change.
void CastleButton::setStepOn(bool pressed) {
    if (pressed == isStepOn) {
        return;
    }
    if (pressed) {
        UserInfo* user = UserInfo::getInstance();
        MapLayer* level = FloorRider::levelOf(this);
        Cat* hero = level ? level->getCat() : nullptr;
        if (!user->isTipOwn(kPressTip) && hero && hero->light) {
            hero->light->addTip(kPressTip);
        }
        Global::playEffect(kPressSound);
        for (ButtonFloor* floor : floors) {
            startForward(floor);
        }
    } else {
        for (ButtonFloor* floor : floors) {
            startReturn(floor);
        }
    }
    isStepOn = pressed;
}

// The flags live on the floor and mirror what is scheduled on it. The homeward move is cancelled
// first, otherwise both moves would run each frame; the second check avoids scheduling the same
// move twice.
void CastleButton::startForward(ButtonFloor* floor) {
    if (UserInfo::getInstance()->isPlayEffectMusic()) {
        floor->stepOnSoundId = playTravelSound();
    }
    if (floor->isNotStepOnMoving) {
        floor->isNotStepOnMoving = false;
        floor->unschedule(&ButtonFloor::notStepOnMove);
    }
    if (!floor->isStepOnMoving) {
        floor->isStepOnMoving = true;
        floor->schedule(&ButtonFloor::stepOnMove);
    }
}

// A floor caught halfway is not put anywhere first; only its scheduled move is swapped.
void CastleButton::startReturn(ButtonFloor* floor) {
    if (UserInfo::getInstance()->isPlayEffectMusic()) {
        floor->notStepOnSoundId = playTravelSound();
    }
    if (floor->isStepOnMoving) {
        floor->isStepOnMoving = false;
        floor->unschedule(&ButtonFloor::stepOnMove);
    }
    if (!floor->isNotStepOnMoving) {
        floor->isNotStepOnMoving = true;
        floor->schedule(&ButtonFloor::notStepOnMove);
    }
}

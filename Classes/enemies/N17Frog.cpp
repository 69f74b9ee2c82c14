/*
 * Sends a frog out from its home to a random spot, lets it spit there and brings it back. The
 * cycle is home, jump, spit, jump, home: waitAtHome() starts the first leap, land() enters the
 * next status, and the end of the fire animation starts the leap back. Shots are released by an
 * event in that animation and follow a ring of eight directions, whose count and angle carry over
 * from one outing to the next. Colour and draw order change along with the cycle.
 */
#include "enemies/N17Frog.h"

#include <cmath>
#include <iterator>
#include <new>

#include "actions/CallFunc.h"
#include "actions/JumpTo.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "base/Color3B.h"
#include "base/Log.h"
#include "core/Global.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct FrogKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    const char* shotFrame;
    int shotDamage;
};

const FrogKind kKinds[] = {
    {65, 60, 15, "npc/n17/n17", "n1700.png", 65},
    {90, 60, 17, "npc/n1766/n1766", "n176600.png", 75},
};

// Half-strength grey darkens the frog at home; white leaves the art's own colours unchanged while
// it is out.
const Color3B kHomeColour(127, 127, 127);
const Color3B kOutColour(255, 255, 255);
const int kHomeZOrder = 2;
const int kOutZOrder = 5;
const float kJumpSeconds = 0.5f;
const float kJumpHeight = 400;
const float kBoxHalfWidth = 110;
const float kBoxWidth = 220;
const float kBoxHeight = 250;
const Vec2 kBarPosition(0, 275);
const float kMixSeconds = 0.2f;

// Eight steps of a quarter pi make one full turn, so the count and the angle have to change
// together.
const int kRingShots = 8;
const float kQuarterPi = 0.785398f;
const float kShotLift = 130;
const float kShotSeconds = 3.0f;
const int kShotZOrder = 14;
const int kShotTag = 15;

const char* const kStand = "stand";
const char* const kFire = "fire";
const char* const kShotEvent = "s002";
const char* const kShotSound = "sound/s002.mp3";
const char* const kDeathSound = "sound/s046.mp3";

}  // namespace

// On success the frog is autoreleased and the caller must attach or retain it; on failure it is
// deleted and null is returned.
N17Frog* N17Frog::create(int type, const Vec2& home, int startX, int endX, int floorY) {
    auto* frog = new (std::nothrow) N17Frog();
    if (frog && frog->init(type, home, startX, endX, floorY)) {
        frog->autorelease();
        return frog;
    }
    delete frog;
    return nullptr;
}

bool N17Frog::init(int kind, const Vec2& home, int start, int end, int floor) {
    if (!Sprite::init()) {
        return false;
    }
    if (kind < 0 || kind >= static_cast<int>(std::size(kKinds))) {
        log("N17Frog: no frog of type %d", kind);
        return false;
    }
    // Kept for createBullet(), which looks up the shot's picture and damage by it; the range check
    // above keeps that index valid.
    type = kind;
    homePoint = home;
    startX = start;
    endX = end;
    floorY = floor;
    const FrogKind& stats = kKinds[type];
    skeleton = cachedSkeleton("N17Frog", stats.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = stats.maxHp;
    attack = stats.attack;
    gold = stats.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setMix(kStand, kFire, kMixSeconds);
    skeleton->setMix(kFire, kStand, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) {
        if (event.name == kShotEvent) {
            addBullet();
        }
    });
    return true;
}

void N17Frog::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    switch (value) {
        case STATUS_HOME:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kStand, true);
            skeleton->setColor(kHomeColour);
            break;
        case STATUS_JUMP:
            // The status still holds the old value here, and jumpFrom() uses it to tell an outward
            // leap from a return. Storing the new status before the switch would pass STATUS_JUMP
            // and no leap would start.
            jumpFrom(status);
            break;
        case STATUS_SPIT:
            skeleton->setColor(kOutColour);
            setLocalZOrder(kOutZOrder);
            skeleton->setToSetupPose();
            // Nothing is queued behind the clip, because its end starts the leap home.
            skeleton->setAnimation(0, kFire, false);
            break;
        case STATUS_FROZEN:
            skeleton->setToSetupPose();
            skeleton->setTimeScale(0);
            break;
        case STATUS_DEAD:
            skeleton->setToSetupPose();
            dieFlung(skeleton, kDeathSound);
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

// Out to a random spot of its floor from home, or home again after spitting.
void N17Frog::jumpFrom(STATUS from) {
    Vec2 target;
    STATUS landing;
    if (from == STATUS_HOME) {
        Global::setSrand();
        // The upper bound is left out: startX 300 and endX 600 give landing points from 300 to
        // 599, all at floorY.
        target = Vec2(static_cast<float>(Global::randInt(startX, endX)), static_cast<float>(floorY));
        landing = STATUS_SPIT;
    } else if (from == STATUS_SPIT) {
        target = homePoint;
        landing = STATUS_HOME;
    } else {
        return;
    }
    // The leap takes half a second, so setStatus() has stored STATUS_JUMP long before land() tests
    // for it. The landing status is captured by value because the local variable is gone by then.
    runAction(Sequence::create(JumpTo::create(kJumpSeconds, target, kJumpHeight, 1),
                               CallFunc::create([this, landing]() { land(landing); })));
}

// A frog beaten in mid-air stays beaten when its leap ends.
void N17Frog::land(STATUS landing) {
    if (status == STATUS_JUMP) {
        setStatus(landing);
    }
}

void N17Frog::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    // The status test keeps a frog that was beaten or frozen while spitting from leaping home.
    if (entry && entry->getAnimationName() == kFire && status == STATUS_SPIT) {
        skeleton->setColor(kHomeColour);
        setStatus(STATUS_JUMP);
        // Lowered as the leap home begins, so the frog already draws at its home depth in the air.
        setLocalZOrder(kHomeZOrder);
    }
}

void N17Frog::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_HOME) {
        waitAtHome(dt);
    }
}

void N17Frog::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_HOME);
    }
}

// The timer runs only at home, so each wait counts from the frog's return.
void N17Frog::waitAtHome(float dt) {
    if (jumpTimer < jumpInterval) {
        jumpTimer += dt;
        return;
    }
    setStatus(STATUS_JUMP);
    // Cleared once the leap has begun; the next wait is then drawn as 5 or 6 s, since 7 is left
    // out.
    jumpTimer = 0;
    Global::setSrand();
    jumpInterval = static_cast<float>(Global::randInt(5, 7));
}

// A ring runs on over sorties; a new one starts from a random one of the eight directions.
void N17Frog::addBullet() {
    if (shotCount == 0) {
        // If the draw is 2, the first shot goes at minus half pi, straight down. Each later shot
        // turns another 45 degrees clockwise, and the eighth, at -9/4 pi, points the same way as
        // -1/4 pi, so no direction repeats within a ring.
        shotAngle = static_cast<float>(Global::randInt(0, kRingShots)) * -kQuarterPi;
        createBullet(shotAngle);
        shotCount = 1;
        return;
    }
    shotAngle -= kQuarterPi;
    createBullet(shotAngle);
    // After the eighth shot the count returns to 0, which makes the next call draw a new starting
    // direction.
    if (++shotCount == kRingShots) {
        shotCount = 0;
        shotAngle = 0;
    }
}

void N17Frog::createBullet(float angle) {
    MapLayer* layer = level();
    EnemyBullet* shot = layer ? EnemyBullet::create(kKinds[type].shotFrame) : nullptr;
    if (!shot) {
        return;
    }
    shot->setEnemyBulletDamage(kKinds[type].shotDamage);
    // Attached to the parent so that the shot keeps its own course when the frog leaps away.
    getParent()->addChild(shot, kShotZOrder, kShotTag);
    layer->enemyBullets.pushBack(shot);
    shot->setPosition(getPositionX(), getPositionY() + kShotLift);
    // Cosine and sine scale the same reach, so all directions fly equally fast. In a window 1920
    // wide a shot covers 3840 in 3 s, or 1280 a second, enough to cross the window from any point
    // in it.
    const float reach = 2 * Director::getInstance()->getWinSize().width;
    shot->runAction(MoveBy::create(kShotSeconds, Vec2(reach * std::cos(angle), reach * std::sin(angle))));
    Global::playEffect(kShotSound);
}

void N17Frog::collision(Node* cat) {
    // At home the frog neither hurts nor can be hurt; it can be reached while leaping or spitting.
    // The rules below give it no answer to a star.
    if (status == STATUS_HOME || status == STATUS_FROZEN || status == STATUS_DEAD) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::NONE, true});
}

Rect N17Frog::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

Vec2 N17Frog::hpBarPosition() const { return kBarPosition; }

/*
 * Drives a walking shooter through a cycle of walking for three seconds, firing once and walking
 * on. move() starts the shot, an event in the fire animation calls addBullet() at the right
 * moment, and the end listener returns the status to walking. The type chosen in init() sets more
 * than the stats: type 0 shoots level in the direction it faces, while type 1 turns to the hero as
 * it starts firing and aims when the shot leaves. Facing is shared by the walk, the shot's
 * starting point and the health bar.
 */
#include "enemies/N11ThreeEye.h"

#include <cmath>
#include <iterator>
#include <new>

#include "actions/MoveBy.h"
#include "actions/ScaleTo.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "core/Global.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct ThreeEyeKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    const char* shotFrame;
    int shotTag;
    int shotDamage;
};

// The row number is the type, and setStatus() and addBullet() also branch on it, so a third row
// would need its behaviour settled there too.
const ThreeEyeKind kKinds[] = {
    {220, 60, 12, "npc/n11/n11", "n1100.png", 10, 40},
    {245, 60, 14, "npc/n1166/n1166", "n116600.png", 11, 55},
};

const float kSpeed = 200;
const float kFireSeconds = 3.0f;
const float kBoxHalfWidth = 114;
const float kBoxWidth = 228;
const float kBoxHeight = 500;
// Facing left it looks this far ahead for the floor's end; facing right, not at all.
const float kLeftEdgeLead = 100;
const float kEdgeDepth = 5;
const Vec2 kBarPosition(0, 530);
const float kMixSeconds = 0.2f;

const Vec2 kShotOffset(352, 212);
const int kShotZOrder = 14;
const float kShotStartScale = 0.4f;
const float kShotEndScale = 1.5f;
const float kShotGrowSeconds = 0.4f;
const float kShotLeftSeconds = 3.0f;
const float kShotRightSeconds = 2.5f;
const float kPi = 3.141592f;

const char* const kWalk = "walk";
const char* const kFire = "fire";
const char* const kFlinch = "aida";
const char* const kShotEvent = "s031";
const char* const kCryEvent = "s052";
const char* const kShotSound = "sound/s031.mp3";
const char* const kCrySound = "sound/s052.mp3";

}  // namespace

N11ThreeEye* N11ThreeEye::create(int type) {
    auto* threeEye = new (std::nothrow) N11ThreeEye();
    if (threeEye && threeEye->init(type)) {
        threeEye->autorelease();
        return threeEye;
    }
    delete threeEye;
    return nullptr;
}

bool N11ThreeEye::init(int kind) {
    if (!Sprite::init()) {
        return false;
    }
    if (kind < 0 || kind >= static_cast<int>(std::size(kKinds))) {
        log("N11ThreeEye: no three-eye of type %d", kind);
        return false;
    }
    type = kind;
    const ThreeEyeKind& stats = kKinds[type];
    skeleton = cachedSkeleton("N11ThreeEye", stats.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = stats.maxHp;
    attack = stats.attack;
    gold = stats.gold;
    addChild(skeleton);
    hp = maxHp;
    // Covers all six ordered pairs of the three animations. Comparing pointers is enough here,
    // since both lists hold the same constants.
    for (const char* from : {kWalk, kFire, kFlinch}) {
        for (const char* to : {kWalk, kFire, kFlinch}) {
            if (from != to) {
                skeleton->setMix(from, to, kMixSeconds);
            }
        }
    }
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) {
        if (event.name == kShotEvent) {
            Global::playEffect(kShotSound);
            addBullet();
        } else if (event.name == kCryEvent) {
            Global::playEffect(kCrySound);
        }
    });
    return true;
}

void N11ThreeEye::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

// The status is written after the switch, so whatever a listener sets while the animations are
// being swapped is overwritten by the requested value.
void N11ThreeEye::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    switch (value) {
        case STATUS_WALK:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kWalk, true);
            break;
        case STATUS_FIRE:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kFire, false);
            skeleton->addAnimation(0, kWalk, true);
            // Turning now settles which side the shot leaves from. The angle is worked out later,
            // at the shot event, so it follows a hero who has moved since.
            if (type == 1) {
                faceHero();
            }
            break;
        case STATUS_ABSORBED:
            skeleton->setToSetupPose();
            // With the clock stopped no animation can end, so the listener cannot put it back to
            // walking while it is held.
            skeleton->setTimeScale(0);
            break;
        case STATUS_HURT:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kFlinch, false);
            skeleton->addAnimation(0, kWalk, true);
            break;
        case STATUS_DEAD:
            skeleton->setToSetupPose();
            dieFlung(skeleton, kCrySound);
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

void N11ThreeEye::faceHero() {
    // Without a hero the facing stays as it is; a hero at the very same x counts as being on the
    // left.
    if (const Cat* cat = levelHero()) {
        setDir(cat->getPositionX() <= getPositionX() ? DIR_LEFT : DIR_RIGHT);
    }
}

// The queued walk is already playing when a shot or a flinch ends.
void N11ThreeEye::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    const std::string& name = entry->getAnimationName();
    if (name == kFire || name == kFlinch) {
        // Set directly, since setStatus(STATUS_WALK) would reset the pose and restart the queued
        // walk.
        status = STATUS_WALK;
    }
}

void N11ThreeEye::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_WALK) {
        // The timer runs only while walking, so a flinch delays the next shot without losing the
        // time already counted.
        if (fireTime >= kFireSeconds) {
            setStatus(STATUS_FIRE);
            fireTime = 0;
        } else {
            fireTime += dt;
            walk(dt);
        }
    }
}

void N11ThreeEye::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_WALK);
    }
}

// The frame's step goes the way it faced as the frame began, even when it turns at an edge.
void N11ThreeEye::walk(float dt) {
    const Rect box = getBoundingBox();
    const bool headingLeft = dir == DIR_LEFT;
    // At x 1000 the box spans 886 to 1114, so the probe is at 786 going left and at 1114 going
    // right.
    const Vec2 ledgeProbe(headingLeft ? box.getMinX() - kLeftEdgeLead : box.getMaxX(), box.getMinY());
    // floorWalkStep() is given the old heading along with the step, and its true result asks for a
    // turn, which takes effect from the next frame.
    if (floorWalkStep(headingLeft, ledgeProbe, kEdgeDepth, kSpeed * dt)) {
        setDir(headingLeft ? DIR_RIGHT : DIR_LEFT);
    }
}

// The shot grows from 0.4 to 1.5 of its size as it flies; the strong kind aims at the hero.
void N11ThreeEye::addBullet() {
    MapLayer* layer = level();
    const ThreeEyeKind& stats = kKinds[type];
    EnemyBullet* shot = layer ? EnemyBullet::create(stats.shotFrame) : nullptr;
    if (!shot) {
        return;
    }
    getParent()->addChild(shot, kShotZOrder, stats.shotTag);
    layer->enemyBullets.pushBack(shot);
    shot->setEnemyBulletDamage(stats.shotDamage);
    const float ahead = dir == DIR_LEFT ? -1 : 1;
    // The start lies well ahead of the body: from (1000, 200) facing left it is (648, 412). The
    // aim is taken from this point, not from the enemy's position.
    const Vec2 start = getPosition() + Vec2(ahead * kShotOffset.x, kShotOffset.y);
    shot->setPosition(start);
    const float width = Director::getInstance()->getWinSize().width;
    if (type == 0 && dir == DIR_LEFT) {
        shot->setScale(kShotStartScale);
        // Growth and flight run together, and the flight goes on after the 0.4 seconds of growth.
        // In a window 1000 wide the shot covers 2000 px in 3 seconds, or in 2.5 when it flies
        // right.
        shot->runAction(Spawn::create(ScaleTo::create(kShotGrowSeconds, kShotEndScale),
                                      MoveBy::create(kShotLeftSeconds, Vec2(-2 * width, 0))));
        return;
    }
    shot->setScaleX(-kShotStartScale);
    shot->setScaleY(kShotStartScale);
    // Both axes are given so that x goes from -0.4 to -1.5. A single value would carry x through
    // zero to 1.5 and flip the picture in flight.
    auto* grow = ScaleTo::create(kShotGrowSeconds, -kShotEndScale, kShotEndScale);
    if (type == 0) {
        shot->runAction(Spawn::create(grow, MoveBy::create(kShotRightSeconds, Vec2(2 * width, 0))));
        return;
    }
    const float angle = angleToHero(layer->getCat(), start);
    // The angle is in radians with 0 pointing right, while the rotation is in degrees and turns
    // the other way. An angle of a quarter turn upwards gives about -90 and a flight of (0, 2 *
    // width), nearly exactly.
    shot->setRotation(-angle * 180 / kPi);
    shot->runAction(Spawn::create(
        grow, MoveBy::create(kShotRightSeconds, Vec2(2 * width * std::cos(angle), 2 * width * std::sin(angle)))));
}

void N11ThreeEye::collision(Node* cat) {
    // While held or dead it ignores the hero and his bullets altogether, so a captured one cannot
    // be hurt or captured again from here.
    if (status == STATUS_DEAD || status == STATUS_ABSORBED) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE_OR_SHAKE, true});
}

// A fixed box with the position at the middle of its foot, so the animation cannot shift the floor
// probe that walk() takes from it. The health bar, at 530, sits 30 px above its top.
Rect N11ThreeEye::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

Vec2 N11ThreeEye::hpBarPosition() const { return kBarPosition; }

float N11ThreeEye::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

/*
 * Runs a patrolling shooter as a small state machine driven from two sides. move wakes the spirit,
 * walks it and starts a shot when the walking time is up; the skeleton's callbacks then release
 * the bullet and bring the status back to walking. Hits come in through collision and return
 * through the become hooks, where a survived one replaces whatever is playing with crying. Status
 * changes go through setStatus, which picks the matching animation, except the return to walking:
 * there the queued walk already plays and just the field is written.
 */
#include "enemies/N04SmallTreeSpirit.h"

#include <cmath>
#include <iterator>
#include <new>
#include <string>

#include "actions/MoveBy.h"
#include "base/Log.h"
#include "core/Global.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct SpiritKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    int shotDamage;
};

const SpiritKind kKinds[] = {
    {70, 40, 4, "npc/n04/n04", 30},
    {75, 45, 5, "npc/n0466/n0466", 40},
    {75, 45, 5, "npc/n0477/n0477", 40},
};

const float kSpeed = 350;
const float kLedgeDepth = 5;
const float kBoxHalfWidth = 70;
const float kBoxWidth = 140;
const float kBoxHeight = 256;
const Vec2 kBarPosition(0, 286);
const float kMixSeconds = 0.2f;

const char* const kWalk = "walk";
const char* const kFire = "fire";
const char* const kTears = "tears";
const char* const kCryEvent = "s049";
const char* const kCrySound = "sound/s049.mp3";
const char* const kShotEvent = "s058";
const char* const kShotSound = "sound/s058.mp3";

const char* const kShotFrame = "n0400.png";
const int kShotTag = 5;
const int kShotZOrder = 14;
// The shot leaves from the spirit's side, at half its height.
const float kMuzzleX = 70;
const float kMuzzleY = 128;
// A shot flies this many window widths.
const float kShotReach = 2;
const float kStraightSeconds = 2.5f;
const float kAimedSeconds = 2;
const float kPi = 3.141592f;

}  // namespace

N04SmallTreeSpirit* N04SmallTreeSpirit::create(int type) {
    auto* spirit = new (std::nothrow) N04SmallTreeSpirit();
    if (spirit && spirit->init(type)) {
        spirit->autorelease();
        return spirit;
    }
    delete spirit;
    return nullptr;
}

bool N04SmallTreeSpirit::init(int spiritType) {
    if (!Sprite::init()) {
        return false;
    }
    if (spiritType < 0 || spiritType >= static_cast<int>(std::size(kKinds))) {
        log("N04SmallTreeSpirit: no small tree spirit of type %d", spiritType);
        return false;
    }
    type = spiritType;
    const SpiritKind& kind = kKinds[type];
    skeleton = cachedSkeleton("N04SmallTreeSpirit", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    // Sets the blend for the six ordered pairs of different animations, so that a shot or crying
    // can break in on another animation without a jump.
    for (const char* from : {kWalk, kFire, kTears}) {
        for (const char* to : {kWalk, kFire, kTears}) {
            if (from != to) {
                skeleton->setMix(from, to, kMixSeconds);
            }
        }
    }
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) { onEvent(event.name); });
    return true;
}

void N04SmallTreeSpirit::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

void N04SmallTreeSpirit::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    skeleton->setToSetupPose();
    switch (value) {
        case STATUS_WALK:
            skeleton->setAnimation(0, kWalk, true);
            break;
        case STATUS_ABSORBED:
            // A time scale of 0 stops the skeleton, so no shot or cry event comes up while the
            // spirit is held.
            skeleton->setTimeScale(0);
            break;
        case STATUS_FIRE:
            skeleton->setAnimation(0, kFire, false);
            skeleton->addAnimation(0, kWalk, true);
            // An aiming spirit turns to the hero before it shoots and walks on that way
            // afterwards; type 0 shoots the way it was patrolling.
            if (aims()) {
                faceHero();
            }
            break;
        case STATUS_TEARS:
            skeleton->setAnimation(0, kTears, false);
            skeleton->addAnimation(0, kWalk, true);
            break;
        case STATUS_DEAD:
            dieFlung(skeleton, kCrySound);
            break;
        case STATUS_WAIT:
            break;
    }
    // Assigned last on purpose: if replacing an animation calls the end listener in the middle of
    // the switch, that listener can write STATUS_WALK, and the new status still wins here.
    status = value;
}

void N04SmallTreeSpirit::faceHero() {
    if (const Cat* cat = levelHero()) {
        setDir(cat->getPositionX() <= getPositionX() ? DIR_LEFT : DIR_RIGHT);
    }
}

// A survived hit cuts a shot short: a shot whose event has not come yet is not fired.
void N04SmallTreeSpirit::becomeHurt() {
    // A further hit during the crying does not restart it, because setStatus ignores the status it
    // already has.
    if (status != STATUS_ABSORBED && status != STATUS_DEAD) {
        setStatus(STATUS_TEARS);
    }
}

// The queued walk is already playing when the shot or the crying ends.
void N04SmallTreeSpirit::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    const std::string& name = entry->getAnimationName();
    // Name and status must agree. When crying cuts off a shot, the ended shot finds STATUS_TEARS
    // and must not turn it into walking.
    if ((name == kFire && status == STATUS_FIRE) || (name == kTears && status == STATUS_TEARS)) {
        status = STATUS_WALK;
    }
}

void N04SmallTreeSpirit::onEvent(const std::string& name) {
    if (name == kCryEvent) {
        Global::playEffect(kCrySound);
    } else if (name == kShotEvent) {
        addBullet();
        Global::playEffect(kShotSound);
    }
}

void N04SmallTreeSpirit::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_WALK) {
        // The timer is tested before it grows: with steps of 0.5 s it reaches 4 on the eighth
        // walking step and the ninth shoots. Time spent shooting or crying does not count, and a
        // hit leaves the timer as it was, so after 3 s of walking 1 s remains.
        if (fireTimer >= fireInterval) {
            setStatus(STATUS_FIRE);
            fireTimer = 0;
            return;
        }
        fireTimer += dt;
        walk(dt);
    }
}

void N04SmallTreeSpirit::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_WALK);
    }
}

// A turn at a ledge counts from the next frame: this frame's step is still tried the old way.
void N04SmallTreeSpirit::walk(float dt) {
    const Rect box = getBoundingBox();
    const bool headingLeft = dir == DIR_LEFT;
    // The probe is the lower corner on the leading side: at (500, 100) heading left it is (430,
    // 100).
    const Vec2 ledgeProbe(headingLeft ? box.getMinX() : box.getMaxX(), box.getMinY());
    if (floorWalkStep(headingLeft, ledgeProbe, kLedgeDepth, kSpeed * dt)) {
        setDir(headingLeft ? DIR_RIGHT : DIR_LEFT);
    }
}

void N04SmallTreeSpirit::collision(Node* cat) {
    // A held spirit takes no further contact, so it neither hurts the hero nor loses hit points.
    if (status == STATUS_DEAD || status == STATUS_ABSORBED) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE, true});
}

Rect N04SmallTreeSpirit::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

Vec2 N04SmallTreeSpirit::hpBarPosition() const { return kBarPosition; }

// A spirit facing right is mirrored by -1, and the bar's own -1 cancels that: -1 times -1 is 1.
float N04SmallTreeSpirit::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

// Straight shots are mirrored to fly right; aimed ones are mirrored once and turned to the hero.
void N04SmallTreeSpirit::addBullet() {
    MapLayer* layer = level();
    EnemyBullet* shot = layer ? EnemyBullet::create(kShotFrame) : nullptr;
    if (!shot) {
        return;
    }
    getParent()->addChild(shot, kShotZOrder, kShotTag);
    layer->enemyBullets.pushBack(shot);
    shot->setEnemyBulletDamage(kKinds[type].shotDamage);
    const float side = dir == DIR_LEFT ? -1 : 1;
    const Vec2 start(getPositionX() + side * kMuzzleX, getPositionY() + kMuzzleY);
    shot->setPosition(start);
    // In a window 1000 wide a shot covers 2000, at 800 a second when straight and 1000 when aimed.
    const float reach = kShotReach * Director::getInstance()->getWinSize().width;
    if (!aims()) {
        if (dir == DIR_RIGHT) {
            shot->setScaleX(-1);
        }
        shot->runAction(MoveBy::create(kStraightSeconds, Vec2(side * reach, 0)));
        return;
    }
    shot->setScaleX(-1);
    const float a = angleToHero(layer->getCat(), start);
    // The angle is in radians and grows counterclockwise, while a node's rotation is in degrees
    // and grows clockwise, hence the minus. For a hero straight above, pi / 2 becomes -90 and the
    // movement is (0, reach).
    shot->setRotation(-a * 180 / kPi);
    shot->runAction(MoveBy::create(kAimedSeconds, Vec2(reach * std::cos(a), reach * std::sin(a))));
}

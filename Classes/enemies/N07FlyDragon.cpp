/*
 * Runs a flyer that patrols, fires on a timer and answers hits, with one status deciding what a
 * frame may do. move() wakes it, counts flight time and patrols; setStatus() starts the matching
 * animation and queues the walk behind a shot or flinch. The skeleton drives the rest: a keyed
 * event spawns the bullet, and the end of a shot or flinch puts the status back to flying. The
 * animation names and the statuses therefore have to agree.
 */
#include "enemies/N07FlyDragon.h"

#include <cmath>
#include <iterator>
#include <new>
#include <string>

#include "actions/Animate.h"
#include "actions/MoveBy.h"
#include "actions/Repeat.h"
#include "base/Log.h"
#include "core/Global.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "resources/AnimationCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct FlyDragonKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    int shotDamage;
};

// The type given to create() is the row here, and init() takes its upper limit from the table's
// size. Type 0 shoots straight ahead; the others aim, as aims() tests only for a type other than
// 0.
const FlyDragonKind kKinds[] = {
    {70, 40, 7, "npc/n07/n07", 30},
    {70, 40, 8, "npc/n0766/n0766", 30},
    {75, 45, 9, "npc/n0777/n0777", 35},
    {75, 45, 9, "npc/n0788/n0788", 45},
};

const float kSpeed = 250;
const float kBoxHalfWidth = 83;
const float kBoxWidth = 167;
const float kBoxHeight = 264;
const float kBarRise = 25;
const float kMixSeconds = 0.2f;
// The next shot comes 2 or 3 whole seconds of flight after the last.
const int kFireIntervalLow = 2;
const int kFireIntervalHigh = 4;

const char* const kWalk = "walk";
const char* const kFire = "fire";
const char* const kFlinch = "aida";
const char* const kShotEvent = "s017";
const char* const kShotSound = "sound/s017.mp3";
const char* const kCryEvent = "s051";
const char* const kCrySound = "sound/s051.mp3";

const char* const kWindFrame = "x0300.png";
const char* const kWindAnimation = "wind";
const int kWindRepeats = 15;
const int kWindTag = 7;
const int kWindZOrder = 14;
const Vec2 kMuzzle(133.6f, 132);
// A shot flies this many window widths.
const float kWindReach = 2;
const float kWindSeconds = 2;
const float kPi = 3.141592f;

}  // namespace

N07FlyDragon* N07FlyDragon::create(int type, float leftX, float rightX) {
    auto* dragon = new (std::nothrow) N07FlyDragon();
    if (dragon && dragon->init(type, leftX, rightX)) {
        dragon->autorelease();
        return dragon;
    }
    delete dragon;
    return nullptr;
}

bool N07FlyDragon::init(int dragonType, float left, float right) {
    if (!Sprite::init()) {
        return false;
    }
    // Tested before the table is read: -1 or 4 is logged and makes create() return null.
    if (dragonType < 0 || dragonType >= static_cast<int>(std::size(kKinds))) {
        log("N07FlyDragon: no fly dragon of type %d", dragonType);
        return false;
    }
    type = dragonType;
    leftX = left;
    rightX = right;
    const FlyDragonKind& kind = kKinds[type];
    skeleton = cachedSkeleton("N07FlyDragon", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setMix(kWalk, kFire, kMixSeconds);
    skeleton->setMix(kFire, kWalk, kMixSeconds);
    skeleton->setMix(kWalk, kFlinch, kMixSeconds);
    skeleton->setMix(kFlinch, kWalk, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) { onEvent(event.name); });
    return true;
}

void N07FlyDragon::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    // The art faces left, so facing right is a mirror. Everything attached is mirrored with it,
    // which hpBarScaleX() makes up for.
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

void N07FlyDragon::setStatus(STATUS value) {
    // A repeated status must not restart its animation: a second hit during a flinch lets the
    // first flinch run on.
    if (value == status) {
        return;
    }
    switch (value) {
        case STATUS_FLY:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kWalk, true);
            break;
        case STATUS_FIRE:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kFire, false);
            skeleton->addAnimation(0, kWalk, true);
            // An aiming dragon turns once, as the shot begins; the angle itself is measured later,
            // when the event calls addBullet().
            if (aims()) {
                faceHero();
            }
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
        case STATUS_ABSORBED:
            break;
    }
    // Written last, so it also replaces a status the end listener may have set while the
    // animations were being swapped.
    status = value;
}

// The hero standing exactly at the dragon's x counts as on its left.
void N07FlyDragon::faceHero() {
    if (const Cat* cat = levelHero()) {
        setDir(cat->getPositionX() <= getPositionX() ? DIR_LEFT : DIR_RIGHT);
    }
}

// A hit during a shot cuts the fire animation short. If its shot event had not come yet, no bullet
// appears, and the dragon waits a whole new interval, as fireTimer was already cleared.
void N07FlyDragon::becomeHurt() {
    if (status != STATUS_ABSORBED && status != STATUS_DEAD) {
        setStatus(STATUS_HURT);
    }
}

// The queued flight is already playing when the shot or the flinch ends; a dragon captured
// meanwhile stays held.
void N07FlyDragon::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    const std::string& name = entry->getAnimationName();
    // Name and status are checked as a pair, so the end of a shot cannot release a dragon that is
    // flinching by then.
    if ((name == kFire && status == STATUS_FIRE) || (name == kFlinch && status == STATUS_HURT)) {
        status = STATUS_FLY;
    }
}

void N07FlyDragon::onEvent(const std::string& name) {
    if (name == kShotEvent) {
        Global::playEffect(kShotSound);
        addBullet();
    } else if (name == kCryEvent) {
        Global::playEffect(kCrySound);
    }
}

void N07FlyDragon::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
        return;
    }
    if (status != STATUS_FLY || hatching) {
        return;
    }
    // The timer runs only in flight, so time spent shooting, flinching or held does not shorten
    // the wait. The frame that fires neither moves the dragon nor counts its dt.
    if (fireTimer >= fireInterval) {
        setStatus(STATUS_FIRE);
        fireTimer = 0;
        Global::setSrand();
        fireInterval = static_cast<float>(Global::randInt(kFireIntervalLow, kFireIntervalHigh));
        return;
    }
    fireTimer += dt;
    patrol(dt);
}

void N07FlyDragon::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_FLY);
    }
}

// A frame that turns the dragon does not move it.
void N07FlyDragon::patrol(float dt) {
    if (patrolStep(dir == DIR_LEFT, leftX, rightX, kSpeed * dt)) {
        setDir(dir == DIR_LEFT ? DIR_RIGHT : DIR_LEFT);
    }
}

void N07FlyDragon::collision(Node* cat) {
    if (status == STATUS_DEAD || status == STATUS_ABSORBED) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE_OR_SHAKE, true});
}

Rect N07FlyDragon::getBoundingBox() const {
    // Only the bottom edge follows the skeleton's box; the width and height are fixed.
    const Vec2 skeletonOrigin = skeleton ? skeleton->getBoundingBox().origin : Vec2::ZERO;
    const float bottom = pointInParent(skeletonOrigin).y;
    return Rect(getPositionX() - kBoxHalfWidth, bottom, kBoxWidth, kBoxHeight);
}

Vec2 N07FlyDragon::hpBarPosition() const {
    return Vec2(0, (skeleton ? skeleton->getBoundingBox().getMaxY() : 0) + kBarRise);
}

float N07FlyDragon::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

// Aimed shots are turned to the hero, never mirrored.
void N07FlyDragon::addBullet() {
    MapLayer* layer = level();
    EnemyBullet* wind = layer ? EnemyBullet::create(kWindFrame) : nullptr;
    if (!wind) {
        return;
    }
    // The bullet joins the dragon's parent, so it flies on unchanged when the dragon turns or
    // leaves.
    getParent()->addChild(wind, kWindZOrder, kWindTag);
    layer->enemyBullets.pushBack(wind);
    wind->setEnemyBulletDamage(kKinds[type].shotDamage);
    if (Animation* animation = AnimationCache::getInstance()->getAnimation(kWindAnimation)) {
        wind->runAction(Repeat::create(Animate::create(animation), kWindRepeats));
    }
    const float side = dir == DIR_LEFT ? -1 : 1;
    // From (1000, 300) the shot starts at (866.4, 432) facing left and at (1133.6, 432) facing
    // right.
    const Vec2 start(getPositionX() + side * kMuzzle.x, getPositionY() + kMuzzle.y);
    wind->setPosition(start);
    const float reach = kWindReach * Director::getInstance()->getWinSize().width;
    if (!aims()) {
        if (dir == DIR_RIGHT) {
            wind->setScaleX(-1);
        }
        wind->runAction(MoveBy::create(kWindSeconds, Vec2(side * reach, 0)));
        return;
    }
    // Measured from the muzzle, not from the dragon's position. The path keeps the length reach at
    // any angle, so aimed shots fly as fast as straight ones: in a window 1000 wide, 2000 in 2 s.
    const float a = angleToHero(layer->getCat(), start);
    wind->setRotation(-a * 180 / kPi);
    wind->runAction(MoveBy::create(kWindSeconds, Vec2(reach * std::cos(a), reach * std::sin(a))));
}

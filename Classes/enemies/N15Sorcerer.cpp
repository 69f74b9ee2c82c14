/*
 * Keeps a stationary caster counting toward its next cast and launches a slanted bolt at the hero.
 * move() either wakes it or runs countToCast(), which starts the cast animation; when that
 * animation ends, onAnimationEnd() puts it back to standing and calls addBullet(). The aim is
 * therefore taken at the end of the cast, and a launched bolt doesn't follow the hero. The bolt
 * lives beside the sorcerer under the same parent and is also listed in the level's enemyBullets.
 */
#include "enemies/N15Sorcerer.h"

#include <cmath>
#include <iterator>
#include <new>

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/Repeat.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "resources/AnimationCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct SorcererKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    int boltDamage;
};

const SorcererKind kKinds[] = {
    {110, 30, 12, "npc/n15/n15", 45},
    {125, 35, 16, "npc/n1566/n1566", 50},
};

const float kBoxHalfWidth = 95;
const float kBoxWidth = 190;
const float kBoxHeight = 310;
const Vec2 kBarPosition(0, 340);
const float kReach = 1800;
const float kMixSeconds = 0.2f;

const char* const kIdle = "walk";
const char* const kCast = "fire";
const char* const kCastSound = "sound/s071.mp3";
const char* const kDeathSound = "sound/s039.mp3";

const char* const kBoltFrame = "x0500.png";
const float kBoltScale = 1.5f;
const int kBoltZOrder = 14;
const int kBoltTag = 13;
// The picture is turned by this angle while the path uses the tangent below, so both must change
// together or the bolt would fly at an angle to its own tilt.
const float kBoltSlantDegrees = 30;
// tan of the slant, 30 degrees.
const float kBoltSlant = std::tan(0.5235987f);
// The time is fixed whatever the distance, so a bolt with a longer way to fall moves faster.
const float kBoltFallSeconds = 1.5f;
const int kBoltSpins = 2;
// Just above where the hero stood.
const float kBoltAimAbove = 150;

// How far below the window's top the bolt starts: the higher the hero, the higher the start.
const float kHighHero = 800;
const float kMiddleHero = 500;
const float kLowHero = 400;
const float kBelowTopForMiddle = 200;
const float kBelowTopForLow = 300;
const float kBelowTopForLowest = 400;

// The limits are checked from the top down. A hero at exactly 800 fails the first strict test and
// gives 200, as 600 does; 450 gives 300 and 399 gives 400.
float boltStartBelowTop(float heroY) {
    if (heroY > kHighHero) {
        return 0;
    }
    if (heroY >= kMiddleHero) {
        return kBelowTopForMiddle;
    }
    return heroY >= kLowHero ? kBelowTopForLow : kBelowTopForLowest;
}

}  // namespace

// Returns an autoreleased sorcerer that the caller must attach or retain, or null after deleting
// one whose init() failed.
N15Sorcerer* N15Sorcerer::create(int kind) {
    auto* sorcerer = new (std::nothrow) N15Sorcerer();
    if (sorcerer && sorcerer->init(kind)) {
        sorcerer->autorelease();
        return sorcerer;
    }
    delete sorcerer;
    return nullptr;
}

bool N15Sorcerer::init(int kind) {
    if (!Sprite::init()) {
        return false;
    }
    if (kind < 0 || kind >= static_cast<int>(std::size(kKinds))) {
        log("N15Sorcerer: no sorcerer of kind %d", kind);
        return false;
    }
    // Stored only after the range check, because addBullet() later uses it as an index into kKinds
    // for the bolt's damage.
    id = kind;
    const SorcererKind& stats = kKinds[kind];
    skeleton = cachedSkeleton("N15Sorcerer", stats.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = stats.maxHp;
    attack = stats.attack;
    gold = stats.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setMix(kIdle, kCast, kMixSeconds);
    skeleton->setMix(kCast, kIdle, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    return true;
}

void N15Sorcerer::setStatus(STATUS value) {
    // A repeated request must not restart the animation: a cast begun again would put off the end
    // that releases the bolt.
    if (value == status) {
        return;
    }
    skeleton->setToSetupPose();
    switch (value) {
        case STATUS_STAND:
            skeleton->setAnimation(0, kIdle, true);
            break;
        case STATUS_CAST:
            skeleton->setAnimation(0, kCast, false);
            skeleton->addAnimation(0, kIdle, true);
            break;
        case STATUS_ABSORBED:
            // Stops the pose where it is; move() has no branch for this status, so the cast timer
            // stops as well.
            skeleton->setTimeScale(0);
            break;
        case STATUS_DEAD:
            dieFlung(skeleton, kDeathSound);
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

// The queued idle is already playing when the cast ends.
void N15Sorcerer::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (entry && entry->getAnimationName() == kCast) {
        // Set directly so that the idle queued behind the cast plays on undisturbed; setStatus()
        // would reset the pose and start it afresh.
        status = STATUS_STAND;
        addBullet();
    }
}

void N15Sorcerer::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_STAND) {
        countToCast(dt);
    }
}

void N15Sorcerer::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_STAND);
    }
}

// The frame that starts a cast adds no time.
void N15Sorcerer::countToCast(float dt) {
    MapLayer* layer = level();
    const Cat* cat = layer ? layer->getCat() : nullptr;
    // With the hero level or to the right, the count pauses but isn't cleared. After 2 s counted,
    // a hero who passes and comes back leaves 1 s to go.
    if (!cat || cat->getPositionX() >= getPositionX()) {
        return;
    }
    // A hero beyond reach doesn't stop the count, so it can run past the interval, and the cast
    // then starts on the first frame the hero is nearer than 1800.
    if (castTime >= castInterval && getPositionX() - cat->getPositionX() < kReach) {
        setStatus(STATUS_CAST);
        castTime = 0;
    } else {
        castTime += dt;
    }
}

// The bolt starts above and to the right of the hero and falls along the slant onto it.
void N15Sorcerer::addBullet() {
    Global::playEffect(kCastSound);
    MapLayer* layer = level();
    const Cat* cat = layer ? layer->getCat() : nullptr;
    // A hero can only come from an existing level, so a bolt that was created also proves that
    // layer is usable below.
    EnemyBullet* bolt = cat ? EnemyBullet::create(kBoltFrame) : nullptr;
    if (!bolt) {
        return;
    }
    bolt->setScale(kBoltScale);
    // The parent owns the bolt, not the sorcerer, so a sorcerer flung away doesn't drag its bolt
    // along and the hero's coordinates can be used as they are.
    getParent()->addChild(bolt, kBoltZOrder, kBoltTag);
    layer->enemyBullets.pushBack(bolt);
    bolt->setEnemyBulletDamage(kKinds[id].boltDamage);
    const Vec2 hero = cat->getPosition();
    const float startY = Director::getInstance()->getWinSize().height - boltStartBelowTop(hero.y);
    // With a window 1080 high and the hero at (500, 300), startY is 680 and x is 500 + 380 *
    // 0.577, about 719. The target is about (587, 450), so the path moves 133 across for 230 down,
    // the same slant.
    bolt->setPosition((startY - hero.y) * kBoltSlant + hero.x, startY);
    bolt->setRotation(kBoltSlantDegrees);
    const Vec2 target(hero.x + kBoltSlant * kBoltAimAbove, hero.y + kBoltAimAbove);
    Animation* spin = AnimationCache::getInstance()->getAnimation(ANIM_N15_MAGIC);
    FiniteTimeAction* glow = nullptr;
    if (spin) {
        glow = Repeat::create(Animate::create(spin), kBoltSpins);
    } else {
        log("N15Sorcerer: no animation %s", ANIM_N15_MAGIC);
        // Stands in for the spin when the animation isn't cached, so the bolt still falls and
        // reaches its closing effect.
        glow = DelayTime::create(kBoltFallSeconds);
    }
    // Spawn ends with the longer of the fall and the spin, and only then does the effect run. The
    // callback is part of the bolt's own action, so it fires while the captured bolt still exists.
    bolt->runAction(Sequence::create(Spawn::create(MoveTo::create(kBoltFallSeconds, target), glow),
                                     CallFunc::create([bolt] { Global::enemyBulletEffect(bolt); })));
}

void N15Sorcerer::collision(Node* cat) {
    // Standing, casting and even waiting sorcerers can be hit; only a held or beaten one is left
    // out.
    if (status == STATUS_ABSORBED || status == STATUS_DEAD) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE_OR_SHAKE, true});
}

Rect N15Sorcerer::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

// The sorcerer never mirrors itself, so unlike enemies that turn it needs no scale correction for
// the bar.
Vec2 N15Sorcerer::hpBarPosition() const { return kBarPosition; }

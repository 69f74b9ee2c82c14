/*
 * Each call of move() either wakes the roller, rolls it a step or starts a shot, while collision()
 * tests the hero's bullets against it. A shot is one chain of queued animations: setStatus()
 * queues it, a skeleton event launches the shell partway through, and the end listener marks the
 * head as out, then as hidden, and returns the roller to rolling. Hits therefore depend on the
 * open flag the listener keeps, not on the status. The looping sound is a single held handle,
 * started and stopped as the status changes, so a new status must also decide what happens to it.
 */
#include "enemies/N10Roller.h"

#include <iterator>
#include <new>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "hero/MagicBullet.h"
#include "hero/MagicSpecialBullet.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsMaterial.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

struct RollerKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    int shotDamage;
};

const RollerKind kKinds[] = {
    {50, 20, 6, "npc/n10/n10", 40},
    {75, 30, 8, "npc/n1066/n1066", 50},
};

const float kWakeDistance = 230;
const float kSpeed = 250;
const float kFireSeconds = 3.0f;
const float kBoxHalfWidth = 115;
const float kBoxSide = 230;
const Size kHeadSize(90, 115);
const float kHeadLift = 65;
const float kEdgeDepth = 5;
// Maps whose floors are partly the level's placed blocks.
const int kBlockFloorMaps[] = {4, 7, 10};
const Vec2 kBarPosition(0, 250);
// 700 px, squared.
const float kStarReachSquared = 490000;
const float kMixSeconds = 0.2f;

const char* const kRoll = "move1";
const char* const kOpen = "change-back";
const char* const kFire = "fire";
const char* const kClose = "change";
const char* const kShotEvent = "s035";
const char* const kRollSound = "sound/s064.mp3";
const char* const kShotSound = "sound/s035.mp3";
const char* const kHitSound = "sound/s050.mp3";

const char* const kShotFrame = "n1000.png";
const int kShotZOrder = 12;
const int kShotTag = 9;
const Vec2 kShotOffset(106, 151);
const Vec2 kShotVelocity(600, 600);
const PhysicsMaterial kShotMaterial(800, 0, 1);
const int kShotCategory = 16;
const int kShotContacts = 1;
const int kShotCollisions = 1;

bool effectsOn() {
    const UserInfo* user = UserInfo::getInstance();
    return user && user->isPlayEffectMusic();
}

}  // namespace

// The result is autoreleased, so a caller that keeps it must add it to a parent or retain it. A
// failed init() ends in delete, which also accepts the null a failed nothrow new gives.
N10Roller* N10Roller::create(int type) {
    auto* roller = new (std::nothrow) N10Roller();
    if (roller && roller->init(type)) {
        roller->autorelease();
        return roller;
    }
    delete roller;
    return nullptr;
}

bool N10Roller::init(int type) {
    if (!Sprite::init()) {
        return false;
    }
    if (type < 0 || type >= static_cast<int>(std::size(kKinds))) {
        log("N10Roller: no roller of type %d", type);
        return false;
    }
    // Kept because addBullet() looks up the shell's damage by type long after init() has returned.
    this->type = type;
    const RollerKind& kind = kKinds[type];
    skeleton = cachedSkeleton("N10Roller", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    // The blends follow the order of the firing chain, roll, open, fire, close and roll again, so
    // each joint gets 0.2 seconds.
    skeleton->setMix(kRoll, kOpen, kMixSeconds);
    skeleton->setMix(kOpen, kFire, kMixSeconds);
    skeleton->setMix(kFire, kClose, kMixSeconds);
    skeleton->setMix(kClose, kRoll, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) {
        if (event.name == kShotEvent) {
            Global::playEffect(kShotSound);
            addBullet();
        }
    });
    return true;
}

// Whether effects were switched off since the sound began, a held sound is stopped.
N10Roller::~N10Roller() { stopRollSound(); }

void N10Roller::onExit() {
    Enemy::onExit();
    stopRollSound();
}

// Stopping first keeps it to one loop: a second playEffect() would overwrite the handle, and the
// earlier loop could no longer be stopped.
void N10Roller::startRollSound() {
    stopRollSound();
    if (effectsOn()) {
        rollSound = AudioEngine::getInstance()->playEffect(kRollSound, true);
    }
}

// Clearing the handle makes repeated calls harmless, as when onExit() is followed by the
// destructor.
void N10Roller::stopRollSound() {
    if (rollSound != 0) {
        AudioEngine::getInstance()->stopEffect(rollSound);
        rollSound = 0;
    }
}

void N10Roller::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

// Setting the current status again does nothing, so a running animation is not restarted. The
// field is written last, after the skeleton and the sound have been switched.
void N10Roller::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    switch (value) {
        case STATUS_ROLL:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kRoll, true);
            startRollSound();
            break;
        case STATUS_FIRE:
            // The whole chain is queued at once, ending in the looping roll, so no later call has
            // to start the next stage.
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kOpen, false);
            skeleton->addAnimation(0, kFire, false);
            skeleton->addAnimation(0, kClose, false);
            skeleton->addAnimation(0, kRoll, true);
            stopRollSound();
            break;
        case STATUS_ABSORBED:
            skeleton->setToSetupPose();
            // A stopped clock also halts the firing chain, so open stays as it was when the vortex
            // took hold.
            skeleton->setTimeScale(0);
            stopRollSound();
            break;
        case STATUS_DEAD:
            skeleton->setToSetupPose();
            stopRollSound();
            dieFlung(skeleton);
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

// The queued roll is already playing when the shell has closed.
void N10Roller::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    if (entry->getAnimationName() == kOpen) {
        open = true;
    } else if (entry->getAnimationName() == kClose) {
        open = false;
        // Written directly because setStatus(STATUS_ROLL) would reset the pose and restart the
        // roll that is already queued. The sound has to be started by hand for the same reason.
        status = STATUS_ROLL;
        startRollSound();
    }
}

void N10Roller::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_ROLL) {
        // Only rolling time counts, and the frame that fires takes no step. With dt at 0.5, six
        // frames bring fireTime to 3.0 and the seventh fires.
        if (fireTime >= kFireSeconds) {
            setStatus(STATUS_FIRE);
            fireTime = 0;
        } else {
            fireTime += dt;
            roll(dt);
        }
    }
}

// The map scrolls, so the position is compared in world space. In a window 1000 wide the roller
// wakes once its x is 1230 or less, which includes any place left of the screen.
void N10Roller::wakeUp() {
    Node* map = getParent();
    if (map &&
        map->convertToWorldSpace(getPosition()).x <= Director::getInstance()->getWinSize().width + kWakeDistance) {
        setStatus(STATUS_ROLL);
    }
}

// No floor under the leading corner is an edge; on maps built of blocks a block under the
// leading half is floor too.
bool N10Roller::overEdge(const Rect& leadingHalf, const Vec2& probe) const {
    // The layer and its map are used unchecked; roll() has already made sure of both.
    MapLayer* layer = level();
    const TileMap* map = layer->getMap();
    if (!Global::canPosWalkDown(map, probe, kEdgeDepth)) {
        return false;
    }
    for (int blockMap : kBlockFloorMaps) {
        if (layer->mapId == blockMap) {
            // The tile map shows a gap here, so the placed blocks decide: one within 5 px below
            // the leading half means there is no edge.
            return !Global::isItemBlockedDown(map, leadingHalf, kEdgeDepth);
        }
    }
    return true;
}

// The frame's step goes the way the roller faced as the frame began, even when it turns at
// an edge.
void N10Roller::roll(float dt) {
    MapLayer* layer = level();
    const TileMap* map = layer ? layer->getMap() : nullptr;
    if (!map) {
        return;
    }
    const float step = kSpeed * dt;
    // Taken before any turn, so the probe belongs to the side the roller is moving towards. At x
    // 500 facing left, the probe is at 385 and the leading half spans 385 to 500.
    const Rect box = getBoundingBox();
    if (dir == DIR_LEFT) {
        const Vec2 probe(box.getMinX(), box.getMinY());
        if (overEdge(Rect(probe.x, probe.y, kBoxHalfWidth, kBoxSide), probe)) {
            setDir(DIR_RIGHT);
        }
        if (Global::canWalkLeft(map, this, step) && !Global::isItemBlockedLeft(this, step)) {
            setPositionX(getPositionX() - step);
        } else {
            // If the edge test has already turned it, this second call changes nothing, so an edge
            // and a wall in one frame still make a single turn.
            setDir(DIR_RIGHT);
        }
        return;
    }
    const Vec2 probe(box.getMaxX(), box.getMinY());
    if (overEdge(Rect(box.getMidX(), box.getMinY(), kBoxHalfWidth, kBoxSide), probe)) {
        setDir(DIR_LEFT);
    }
    if (Global::canWalkRight(map, this, step) && !Global::isItemBlockedRight(this, step)) {
        setPositionX(getPositionX() + step);
    } else {
        setDir(DIR_LEFT);
    }
}

// The shell flies on by physics; the level's contacts burst it on a floor or the hero.
void N10Roller::addBullet() {
    MapLayer* layer = level();
    EnemyBullet* shell = layer ? EnemyBullet::create(kShotFrame) : nullptr;
    if (!shell) {
        return;
    }
    // The shell joins the map for drawing and the level's enemyBullets list for the rest of the
    // game to find it.
    getParent()->addChild(shell, kShotZOrder, kShotTag);
    layer->enemyBullets.pushBack(shell);
    shell->setEnemyBulletDamage(kKinds[type].shotDamage);
    PhysicsBody* body = PhysicsBody::createBox(shell->getContentSize(), kShotMaterial);
    // Offset and velocity are mirrored together. From (1000, 200) facing left, the shell starts at
    // (894, 351) with velocity (-600, 600); facing right, it starts at (1106, 351) with (600,
    // 600).
    const float ahead = dir == DIR_LEFT ? -1 : 1;
    shell->setPosition(getPosition() + Vec2(ahead * kShotOffset.x, kShotOffset.y));
    if (dir == DIR_RIGHT) {
        shell->setScaleX(-1);
    }
    if (!body) {
        return;
    }
    body->setCategoryBitmask(kShotCategory);
    body->setContactTestBitmask(kShotContacts);
    body->setCollisionBitmask(kShotCollisions);
    shell->setPhysicsBody(body);
    body->setVelocity(Vec2(ahead * kShotVelocity.x, kShotVelocity.y));
}

void N10Roller::collision(Node* node) {
    Cat* cat = dynamic_cast<Cat*>(node);
    if (!cat || status == STATUS_DEAD || status == STATUS_ABSORBED) {
        return;
    }
    applyContactRules(cat, true);
    // Special bullets are skipped once a normal one has beaten the roller, so it isn't hit again
    // in the same pass.
    if (!takeBullets(cat)) {
        takeSpecialBullets(cat);
    }
}

N10Roller::Struck N10Roller::struck(const Rect& shot) const {
    if (!open) {
        return shot.intersectsRect(getBoundingBox()) ? Struck::SHELL : Struck::NONE;
    }
    // The rear is tested first, so a shot touching both parts is turned away. At x 500 facing left
    // the shell covers 500 to 615 and the head 410 to 500: a shot from 490 to 520 does no harm,
    // and one wholly before 410 misses.
    if (shot.intersectsRect(getShellBoundingBox())) {
        return Struck::SHELL;
    }
    return shot.intersectsRect(getHeadBoundingBox()) ? Struck::HEAD : Struck::NONE;
}

bool N10Roller::takeBullets(Cat* cat) {
    // Walking backwards keeps the unvisited bullets at their indexes when one is removed. The size
    // is read again each time in case a hit has shortened the list by more than one.
    for (size_t i = cat->normalBullets.size(); i-- > 0;) {
        if (i >= cat->normalBullets.size()) {
            continue;
        }
        MagicBullet* bullet = cat->normalBullets.at(i);
        const Struck part = struck(bullet->getBoundingBox());
        if (part == Struck::NONE) {
            continue;
        }
        hitRadian = bullet->getRadian();
        beatEffect(Global::posRectIntersects(getBoundingBox(), bullet->getBoundingBox()), cat, hitRadian);
        const int damage = bullet->getDamage();
        // The extra reference keeps the bullet alive between leaving the hero's list and leaving
        // its parent, either of which may drop the last other one.
        bullet->retain();
        cat->removeNormalBulletFromVector(bullet);
        bullet->removeFromParent();
        bullet->release();
        if (part == Struck::HEAD) {
            hurt(static_cast<float>(damage));
            if (hp < 1) {
                return true;
            }
        }
    }
    return false;
}

// A bolt on the shell is spent without a spark.
bool N10Roller::takeSpecialBullets(Cat* cat) {
    for (size_t i = cat->specialBullets.size(); i-- > 0;) {
        if (i >= cat->specialBullets.size()) {
            continue;
        }
        MagicSpecialBullet* bullet = cat->specialBullets.at(i);
        if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STAR) {
            // Stars are judged by distance between positions, open or closed, not by boxes. An
            // offset of (420, 560) gives exactly 490000 and is just out of reach.
            if (getPosition().distanceSquared(bullet->getPosition()) < kStarReachSquared) {
                captureBy(bullet);
            }
            continue;
        }
        if (bullet->getMagicBulletType() != MagicSpecialBullet::TYPE_LIGHTNING) {
            continue;
        }
        const Struck part = struck(bullet->getBoundingBox());
        if (part == Struck::NONE) {
            continue;
        }
        if (part == Struck::HEAD) {
            hitRadian = bullet->getRadian();
            beatEffect(Global::posRectIntersects(getBoundingBox(), bullet->getBoundingBox()), cat, hitRadian);
        }
        // Read before the bullet is handed to enemyBulletEffect(), after which it isn't touched
        // again.
        const int damage = bullet->getDamage();
        Global::enemyBulletEffect(bullet);
        if (part == Struck::HEAD) {
            hurt(static_cast<float>(damage));
            if (hp < 1) {
                return true;
            }
        }
    }
    return false;
}

void N10Roller::hurt(float damage) {
    reduceHp(damage, kBarPosition);
    Global::playEffect(kHitSound);
}

// Built from the position alone, so neither the animation nor the facing moves it, and roll() gets
// a steady edge probe.
Rect N10Roller::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxSide, kBoxSide);
}

Rect N10Roller::getHeadBoundingBox() const {
    const float left = dir == DIR_LEFT ? getPositionX() - kHeadSize.width : getPositionX();
    return Rect(left, getPositionY() + kHeadLift, kHeadSize.width, kHeadSize.height);
}

Rect N10Roller::getShellBoundingBox() const {
    const float left = dir == DIR_LEFT ? getPositionX() : getPositionX() - kBoxHalfWidth;
    return Rect(left, getPositionY(), kBoxHalfWidth, kBoxSide);
}

Vec2 N10Roller::hpBarPosition() const { return kBarPosition; }

// Has the same sign as the scale set by setDir(): facing right, -1 times -1 gives 1, so a bar
// inside the roller's space isn't mirrored.
float N10Roller::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

/*
 * Patrols a bird between two x bounds and has it stop now and then to drop an ice ball. move()
 * wakes the bird, then adds up flight time until the current interval is reached and switches to
 * the attack. The ball itself is released by an event inside the fire animation, which calls
 * addBullet(), and the end of that animation returns the bird to flight. Since only flight is
 * timed, the interval doesn't include the attack.
 */
#include "enemies/N16IceBird.h"

#include <iterator>
#include <new>
#include <string>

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

struct BirdKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
};

// The stronger bird hurts and pays as the first does.
const BirdKind kKinds[] = {
    {205, 65, 15, "npc/n16/n16"},
    {320, 65, 15, "npc/n1666/n1666"},
};

const float kSpeed = 120;
const float kBoxHalfWidth = 145;
const float kBoxWidth = 290;
const float kBoxHeight = 140;
const Vec2 kBarPosition(0, 155);
const float kMixSeconds = 0.2f;
// The next ball falls 2, 3 or 4 whole seconds of flight after the last.
const int kAttackIntervalLow = 2;
const int kAttackIntervalHigh = 5;

const char* const kFly = "fly";
const char* const kFire = "fire";
const char* const kDropEvent = "s030";
const char* const kDropSound = "sound/s030.mp3";
const char* const kDeadSound = "sound/s040.mp3";

const char* const kBallFrame = "n1600.png";
const int kBallTag = 14;
const int kBallZOrder = 14;
const int kBallDamage = 10;
// Added in the parent's coordinates, so the ball starts 10 to the left of the bird's position
// whichever way it faces.
const Vec2 kBallDrop(-10, -20);
const float kBallStartScale = 0.5f;
const float kBallEndScale = 2;
const float kBallFallSeconds = 1.5f;
// Shorter than the fall: the ball grows to four times its starting scale in 0.8 s and falls the
// remaining 0.7 s at full size.
const float kBallGrowSeconds = 0.8f;

}  // namespace

// The bird comes back autoreleased, so the caller must attach or retain it; a failed one is
// deleted and null returned.
N16IceBird* N16IceBird::create(int type, float leftX, float rightX) {
    auto* bird = new (std::nothrow) N16IceBird();
    if (bird && bird->init(type, leftX, rightX)) {
        bird->autorelease();
        return bird;
    }
    delete bird;
    return nullptr;
}

bool N16IceBird::init(int type, float left, float right) {
    if (!Sprite::init()) {
        return false;
    }
    // Checked before the type is used as an index: with two rows, only 0 and 1 pass.
    if (type < 0 || type >= static_cast<int>(std::size(kKinds))) {
        log("N16IceBird: no ice bird of type %d", type);
        return false;
    }
    leftX = left;
    rightX = right;
    const BirdKind& kind = kKinds[type];
    skeleton = cachedSkeleton("N16IceBird", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setMix(kFly, kFire, kMixSeconds);
    skeleton->setMix(kFire, kFly, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    // The animation decides when the ball leaves, so the drop matches the bird's movement even if
    // the blend or the clip's length changes.
    skeleton->setEventListener([this](int, const SkeletonEvent& event) {
        if (event.name == kDropEvent) {
            addBullet();
        }
    });
    return true;
}

void N16IceBird::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    // Scale 1 shows the bird facing left, in line with the initial DIR_LEFT, so no call is needed
    // before the first turn.
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

void N16IceBird::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    // The pose is reset case by case and not ahead of the switch, because a captured bird must
    // keep its pose and its running animation.
    switch (value) {
        case STATUS_FLY:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kFly, true);
            break;
        case STATUS_ATTACK:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kFire, false);
            // Looping flight is queued behind the single fire clip, so the wings carry on without
            // another status change.
            skeleton->addAnimation(0, kFly, true);
            break;
        case STATUS_DEAD:
            skeleton->setToSetupPose();
            dieFlung(skeleton, kDeadSound);
            break;
        case STATUS_WAIT:
        case STATUS_ABSORBED:
            break;
    }
    status = value;
}

// The queued flight is already playing when the drop ends; a bird captured meanwhile stays held.
void N16IceBird::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (entry && entry->getAnimationName() == kFire && status == STATUS_ATTACK) {
        // A direct write, since setStatus() would reset the pose and restart the flight animation
        // already queued.
        status = STATUS_FLY;
    }
}

void N16IceBird::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_FLY) {
        // The timer is tested before the frame is added, so the frame that starts an attack
        // neither counts nor moves the bird. The first wait uses the initial 3 s; a random
        // interval is drawn only once an attack has begun.
        if (attackTimer >= attackInterval) {
            setStatus(STATUS_ATTACK);
            attackTimer = 0;
            Global::setSrand();
            attackInterval = static_cast<float>(Global::randInt(kAttackIntervalLow, kAttackIntervalHigh));
            return;
        }
        attackTimer += dt;
        fly(dt);
    }
}

void N16IceBird::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_FLY);
    }
}

// A turn costs the frame's step.
void N16IceBird::fly(float dt) {
    // At 120 a second, a frame of 1/60 s asks for a step of 2. A true result flips the direction,
    // so the following frame heads for the other bound.
    if (patrolStep(dir == DIR_LEFT, leftX, rightX, kSpeed * dt)) {
        setDir(dir == DIR_LEFT ? DIR_RIGHT : DIR_LEFT);
    }
}

void N16IceBird::collision(Node* cat) {
    // A bird is open to hits while it hangs in the air to attack, and even before it wakes.
    // Holding or beating it takes it out of the hit rules.
    if (status == STATUS_DEAD || status == STATUS_ABSORBED) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE_OR_SHAKE, false});
}

Rect N16IceBird::getBoundingBox() const {
    // Built from fixed sizes around the position, so neither the wing beat nor the mirrored scale
    // changes what can be hit.
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

Vec2 N16IceBird::hpBarPosition() const { return kBarPosition; }

// Matches the bird's own x scale, so the two factors multiply to 1 and the bar keeps its direction
// after a turn.
float N16IceBird::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

// The ball falls a window's height and grows on the way; the level cages a hero it hits.
void N16IceBird::addBullet() {
    // Played before the ball is created, so the sound doesn't depend on the ball.
    Global::playEffect(kDropSound);
    MapLayer* layer = level();
    EnemyBullet* ball = layer ? EnemyBullet::create(kBallFrame) : nullptr;
    if (!ball) {
        return;
    }
    // A child of the bird's parent, so the ball falls straight down and doesn't share the bird's
    // later movement or scale.
    getParent()->addChild(ball, kBallZOrder, kBallTag);
    layer->enemyBullets.pushBack(ball);
    ball->setEnemyBulletDamage(kBallDamage);
    ball->setPosition(getPosition() + kBallDrop);
    ball->setScale(kBallStartScale);
    // A bird at y 900 in a window 1080 high releases the ball at 880, and it ends at -200, below
    // the bottom edge.
    const float fall = Director::getInstance()->getWinSize().height;
    ball->runAction(Spawn::create(MoveBy::create(kBallFallSeconds, Vec2(0, -fall)),
                                  ScaleTo::create(kBallGrowSeconds, kBallEndScale)));
}

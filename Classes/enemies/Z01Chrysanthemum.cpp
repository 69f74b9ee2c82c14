/*
 * Drives a turret through three states. move() wakes it when it comes into view, counts up to the
 * next shot and puts it back to sleep past the left edge; the skeleton's end listener launches the
 * seed and returns the turret to waiting when the fire animation is over. The facing decides the
 * skeleton's rotation, the box on the map and the seed's start and flight, so these have to agree
 * with one another.
 */
#include "enemies/Z01Chrysanthemum.h"

#include <iterator>
#include <new>

#include "actions/MoveBy.h"
#include "base/Log.h"
#include "enemies/EnemyBullet.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kSkeletons[] = {"npc/n00z1/n00z1", "npc/n00z2/n00z2"};

const char* const kStand = "stand";
const char* const kFire = "fire";
const float kMixSeconds = 0.2f;

// Skeleton rotation by facing; the picture stands upright.
const float kRotations[] = {-90, 90, 0, 180};

const char* const kSeedFrame = "n00z100.png";
const int kSeedTag = 20;
const int kSeedZOrder = 12;
const int kSeedDamage = 30;
const float kSeedSeconds = 3;
// A seed flies this many window widths or heights.
const float kSeedReach = 2;
// The seed's picture points left; a rightward seed is mirrored instead of turned.
const float kSeedMirror = -1;
// Positive angles turn clockwise, so a quarter turn points the left-facing picture up and the
// opposite one points it down.
const float kUpSeedRotation = 90;
const float kDownSeedRotation = -90;

}  // namespace

Z01Chrysanthemum* Z01Chrysanthemum::create(int type, DIR facing) {
    auto* flower = new (std::nothrow) Z01Chrysanthemum();
    if (flower && flower->init(type, facing)) {
        flower->autorelease();
        return flower;
    }
    delete flower;
    return nullptr;
}

bool Z01Chrysanthemum::init(int type, DIR facing) {
    if (!Sprite::init()) {
        return false;
    }
    if (type < 0 || type >= static_cast<int>(std::size(kSkeletons))) {
        log("Z01Chrysanthemum: no flower of type %d", type);
        return false;
    }
    skeleton = cachedSkeleton("Z01Chrysanthemum", kSkeletons[type]);
    if (!skeleton) {
        return false;
    }
    // setDir turns just the skeleton; the box and the seeds read this field.
    dir = facing;
    addChild(skeleton);
    setDir(facing);
    skeleton->setMix(kStand, kFire, kMixSeconds);
    skeleton->setMix(kFire, kStand, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    return true;
}

void Z01Chrysanthemum::setDir(DIR value) {
    // The facing's number is the index into kRotations, so the two must keep the same order; a
    // value outside the table gives rotation 0.
    const int index = static_cast<int>(value);
    skeleton->setRotation(index >= 0 && index < static_cast<int>(std::size(kRotations)) ? kRotations[index] : 0);
}

// Asking for the current status changes nothing, which keeps a running animation from starting
// over.
void Z01Chrysanthemum::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    skeleton->setToSetupPose();
    if (value == STATUS_ACTIVE) {
        skeleton->setAnimation(0, kStand, true);
    } else if (value == STATUS_FIRE) {
        skeleton->setAnimation(0, kFire, false);
        skeleton->addAnimation(0, kStand, false);
    }
    status = value;
}

// The flower waits only while it is on screen; coming back, it goes on where it stopped.
void Z01Chrysanthemum::move(float dt) {
    Node* map = getParent();
    if (!map) {
        return;
    }
    const float x = map->convertToWorldSpace(getPosition()).x;
    const float window = Director::getInstance()->getWinSize().width;
    const float width = getBoundingBox().size.width;
    if (status == STATUS_DORMANT) {
        // The margin is one flower width on either side: with a window of 960 and a width of 100,
        // it wakes for x above -100 and up to 1060.
        if (x <= window + width && x > -width) {
            setStatus(STATUS_ACTIVE);
        }
    } else if (status == STATUS_ACTIVE) {
        if (x <= -width) {
            setStatus(STATUS_DORMANT);
        } else if (fireTimer >= fireInterval) {
            // The timer runs only while active, so the length of the fire animation comes on top
            // of the two-second interval. No branch here handles STATUS_FIRE, so move() does not
            // interrupt a shot.
            setStatus(STATUS_FIRE);
            fireTimer = 0;
        } else {
            fireTimer += dt;
        }
    }
}

void Z01Chrysanthemum::collision(Node*) {}

void Z01Chrysanthemum::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (entry && entry->getAnimationName() == kFire) {
        // Assigned directly: setStatus would reset the pose and start stand again over the one
        // already queued.
        status = STATUS_ACTIVE;
        addBullet();
    }
}

// The flower extends from its position towards its facing, and width and height swap when it is
// turned sideways. A 60 by 100 skeleton at (200, 50) covers x 100 to 200 and y 20 to 80 facing
// left, but x 170 to 230 and y 50 to 150 facing up.
Rect Z01Chrysanthemum::getBoundingBox() const {
    const Size own = skeleton ? skeleton->getBoundingBox().size : Size();
    const Vec2 at = getPosition();
    switch (dir) {
        case DIR_LEFT:
            return Rect(at.x - own.height, at.y - own.width / 2, own.height, own.width);
        case DIR_RIGHT:
            return Rect(at.x, at.y - own.width / 2, own.height, own.width);
        case DIR_UP:
            return Rect(at.x - own.width / 2, at.y, own.width, own.height);
        case DIR_DOWN:
            return Rect(at.x - own.width / 2, at.y - own.height, own.width, own.height);
    }
    return Rect(at, own);
}

void Z01Chrysanthemum::addBullet() {
    MapLayer* layer = level();
    EnemyBullet* seed = layer ? EnemyBullet::create(kSeedFrame) : nullptr;
    if (!seed) {
        return;
    }
    getParent()->addChild(seed, kSeedZOrder, kSeedTag);
    layer->enemyBullets.pushBack(seed);
    seed->setEnemyBulletDamage(kSeedDamage);
    const Rect box = getBoundingBox();
    const Size window = Director::getInstance()->getWinSize();
    Vec2 flight;
    switch (dir) {
        case DIR_LEFT:
            seed->setPosition(box.getMinX(), box.getMidY());
            flight = Vec2(-kSeedReach * window.width, 0);
            break;
        case DIR_RIGHT:
            seed->setPosition(box.getMaxX(), box.getMidY());
            flight = Vec2(kSeedReach * window.width, 0);
            seed->setScale(kSeedMirror);
            break;
        case DIR_UP:
            seed->setPosition(box.getMidX(), box.getMaxY());
            flight = Vec2(0, kSeedReach * window.height);
            seed->setRotation(kUpSeedRotation);
            break;
        case DIR_DOWN:
            seed->setPosition(box.getMidX(), box.getMinY());
            flight = Vec2(0, -kSeedReach * window.height);
            seed->setRotation(kDownSeedRotation);
            break;
    }
    // The flight lasts three seconds whatever the distance, so the speed follows the window: a
    // width of 960 gives 1920 units sideways, 640 a second.
    seed->runAction(MoveBy::create(kSeedSeconds, flight));
}

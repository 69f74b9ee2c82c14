#include "enemies/N09Rabbit.h"

#include <iterator>
#include <new>

#include "base/Log.h"
#include "core/Global.h"
#include "hero/Cat.h"
#include "hero/MagicBullet.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

struct RabbitKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
};

const RabbitKind kKinds[] = {
    {80, 45, 7, "npc/n09/n09"},
    {90, 50, 8, "npc/n0966/n0966"},
};

const float kWakeDistance = 190;
const float kSpeed = 650;
// The ledge probe looks this far ahead and this deep.
const float kLedgeReach = 190;
const float kLedgeDepth = 10;
const float kDodgeReach = 600;
const float kHalfPi = 1.570796f;
const float kBoxHalfWidth = 95;
const float kBoxWidth = 190;
const float kBoxHeight = 325;
const float kBoxLift = 7;
const float kBarRise = 30;
const float kMixSeconds = 0.2f;

const char* const kWalk = "walk";
const char* const kJump = "jump";
const char* const kStepEvent = "s048";
const char* const kStepSound = "sound/s048.mp3";

}  // namespace

N09Rabbit* N09Rabbit::create(int type) {
    auto* rabbit = new (std::nothrow) N09Rabbit();
    if (rabbit && rabbit->init(type)) {
        rabbit->autorelease();
        return rabbit;
    }
    delete rabbit;
    return nullptr;
}

bool N09Rabbit::init(int type) {
    if (!Sprite::init()) {
        return false;
    }
    if (type < 0 || type >= static_cast<int>(std::size(kKinds))) {
        log("N09Rabbit: no rabbit of type %d", type);
        return false;
    }
    const RabbitKind& kind = kKinds[type];
    skeleton = cachedSkeleton("N09Rabbit", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setMix(kWalk, kJump, kMixSeconds);
    skeleton->setMix(kJump, kWalk, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([](int, const SkeletonEvent& event) {
        if (event.name == kStepEvent) {
            Global::playEffect(kStepSound);
        }
    });
    return true;
}

void N09Rabbit::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

void N09Rabbit::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    skeleton->setToSetupPose();
    switch (value) {
        case STATUS_WALK:
            skeleton->setAnimation(0, kWalk, true);
            break;
        case STATUS_ABSORBED:
            skeleton->setTimeScale(0);
            break;
        case STATUS_JUMP:
            skeleton->setAnimation(0, kJump, false);
            skeleton->addAnimation(0, kWalk, true);
            break;
        case STATUS_DEAD:
            dieFlung(skeleton);
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

// The queued walk is already playing when the leap ends.
void N09Rabbit::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (entry && entry->getAnimationName() == kJump && status == STATUS_JUMP) {
        status = STATUS_WALK;
    }
}

void N09Rabbit::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_WALK) {
        MapLayer* layer = level();
        if (layer && !dodge(*layer)) {
            walk(*layer, dt);
        }
    }
}

void N09Rabbit::wakeUp() {
    Node* map = getParent();
    if (map &&
        map->convertToWorldSpace(getPosition()).x <= Director::getInstance()->getWinSize().width + kWakeDistance) {
        setStatus(STATUS_WALK);
    }
}

// A rightward bullet within reach on its left, or a leftward one not far on its right (or
// already past it), makes it leap facing the bullet's side.
bool N09Rabbit::dodge(const MapLayer& layer) {
    Cat* cat = layer.getCat();
    if (!cat) {
        return false;
    }
    for (MagicBullet* bullet : cat->normalBullets) {
        const float dx = getPositionX() - bullet->getPositionX();
        const float r = bullet->getRadian();
        if (dx >= 0 && -kHalfPi < r && r < kHalfPi) {
            if (dx <= kDodgeReach) {
                setStatus(STATUS_JUMP);
                setDir(DIR_LEFT);
                return true;
            }
        } else if (dx >= -kDodgeReach && (r > kHalfPi || r < -kHalfPi)) {
            setStatus(STATUS_JUMP);
            setDir(DIR_RIGHT);
            return true;
        }
    }
    return false;
}

// The frame's step goes the way the rabbit faced as the frame began, even when it turns at a
// ledge.
void N09Rabbit::walk(const MapLayer& layer, float dt) {
    const TileMap* map = layer.getMap();
    if (!map) {
        return;
    }
    const float step = kSpeed * dt;
    const Vec2 at = getPosition();
    if (dir == DIR_LEFT) {
        if (Global::canPosWalkDown(map, Vec2(at.x - kLedgeReach, at.y), kLedgeDepth)) {
            setDir(DIR_RIGHT);
        }
        if (Global::canWalkLeft(map, this, step) && !Global::isItemBlockedLeft(this, step)) {
            setPositionX(at.x - step);
        } else {
            setDir(DIR_RIGHT);
        }
        return;
    }
    if (Global::canPosWalkDown(map, Vec2(at.x + kLedgeReach, at.y), kLedgeDepth)) {
        setDir(DIR_LEFT);
    }
    if (Global::canWalkRight(map, this, step) && !Global::isItemBlockedRight(this, step)) {
        setPositionX(at.x + step);
    } else {
        setDir(DIR_LEFT);
    }
}

void N09Rabbit::collision(Node* cat) {
    if (status == STATUS_DEAD) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE, true});
}

// Carried to the map, its parent, through the rabbit's own transform, the box covers the body
// whichever way the rabbit faces. The walk and the hit tests read it several times a frame with
// the walk's step between them, so the box on the map is kept while the rabbit's transform
// stands, and the box in its own space while its skeleton node's transform and its pose do.
Rect N09Rabbit::getBoundingBox() const {
    const uint64_t transform = getTransformStamp();
    if (!refreshOwnBox() && box.inParentKnown && box.transform == transform) {
        return box.inParent;
    }
    box.inParent = boxInParent(box.own);
    box.transform = transform;
    box.inParentKnown = true;
    return box.inParent;
}

bool N09Rabbit::refreshOwnBox() const {
    const uint64_t skeletonTransform = skeleton ? skeleton->getTransformStamp() : 0;
    const uint64_t pose = skeleton ? skeleton->getSkeleton()->getPoseStamp() : 0;
    if (box.ownKnown && box.skeletonTransform == skeletonTransform && box.pose == pose) {
        return false;
    }
    const float feet = (skeleton ? skeleton->getBoundingBox().getMinY() : 0) + kBoxLift;
    box.own = Rect(-kBoxHalfWidth, feet, kBoxWidth, kBoxHeight);
    box.skeletonTransform = skeletonTransform;
    box.pose = pose;
    box.ownKnown = true;
    return true;
}

Vec2 N09Rabbit::hpBarPosition() const { return Vec2(0, getBoundingBox().getMaxY() - getPositionY() + kBarRise); }

float N09Rabbit::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

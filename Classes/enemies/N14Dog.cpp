/*
 * Runs a ground enemy that chases the hero along its floor. Each frame move() acts on the status:
 * a waiting dog wakes once it comes into reach, and a running one barks, then charges or
 * approaches depending on its horizontal distance to the hero. setStatus() starts the animations
 * and the death, while onAnimationEnd() brings a bite back to running by writing the status
 * directly. The edge and wall tests decide each step and rest on a box built around the foot
 * position, not on the skeleton's drawn shape.
 */
#include "enemies/N14Dog.h"

#include <cmath>
#include <iterator>
#include <new>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

struct DogKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
};

const DogKind kKinds[] = {
    {120, 50, 14, "npc/n14/n14"},
    {150, 65, 16, "npc/n1466/n1466"},
};

const float kSpeed = 400;
// Measured along x alone, so height plays no part: with the hero at x 1000, a dog at 1550 charges
// and one at 1551 approaches.
const float kNearHero = 550;
// Must stay half of kBoxWidth, or the position would no longer lie at the middle of the foot and
// the two edge probes would sit unevenly around it.
const float kBoxHalfWidth = 105;
const float kBoxWidth = 210;
const float kBoxHeight = 255;
const float kEdgeDepth = 5;
// Maps whose floors are partly the level's placed blocks.
const int kBlockFloorMaps[] = {4, 7, 10};
const Vec2 kBarPosition(0, 275);
const float kBarkSeconds = 1.0f;
const char* const kBarks[] = {"sound/s043.mp3", "sound/s044.mp3", "sound/s045.mp3"};
const float kMixSeconds = 0.2f;

const char* const kRun = "walk";
const char* const kBite = "fire";
const char* const kStepEvent = "s042";
const char* const kStepSound = "sound/s042.mp3";
const char* const kDeathSound = "sound/s041.mp3";

// A missing user record counts as effects switched off.
bool effectsOn() {
    const UserInfo* user = UserInfo::getInstance();
    return user && user->isPlayEffectMusic();
}

}  // namespace

// A dog that fails init() is deleted here and the caller gets null. A good one is autoreleased, so
// the caller has to attach or retain it to keep it.
N14Dog* N14Dog::create(int kind) {
    auto* dog = new (std::nothrow) N14Dog();
    if (dog && dog->init(kind)) {
        dog->autorelease();
        return dog;
    }
    delete dog;
    return nullptr;
}

bool N14Dog::init(int kind) {
    if (!Sprite::init()) {
        return false;
    }
    // The kind indexes kKinds directly, so with two rows both -1 and 2 are refused before the
    // lookup.
    if (kind < 0 || kind >= static_cast<int>(std::size(kKinds))) {
        log("N14Dog: no dog of kind %d", kind);
        return false;
    }
    const DogKind& stats = kKinds[kind];
    skeleton = cachedSkeleton("N14Dog", stats.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = stats.maxHp;
    attack = stats.attack;
    gold = stats.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setMix(kRun, kBite, kMixSeconds);
    skeleton->setMix(kBite, kRun, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    // The step sound hangs on the animation's own event, so it keeps time with the legs and not
    // with the frame rate.
    skeleton->setEventListener([](int, const SkeletonEvent& event) {
        if (event.name == kStepEvent) {
            Global::playEffect(kStepSound);
        }
    });
    return true;
}

void N14Dog::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    // The art faces left at scale 1, which matches the initial DIR_LEFT; that is why the early
    // return needs no first-time set-up.
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

// Asking for the current status again does nothing, so repeated contact during a bite doesn't
// restart it. The new status is stored only after the switch, so whatever runs inside it still
// sees the old one.
void N14Dog::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    skeleton->setToSetupPose();
    switch (value) {
        case STATUS_RUN:
            skeleton->setAnimation(0, kRun, true);
            break;
        case STATUS_BITE:
            skeleton->setAnimation(0, kBite, false);
            // Queueing the run here lets the skeleton flow back to walking by itself when the bite
            // ends.
            skeleton->addAnimation(0, kRun, true);
            if (effectsOn()) {
                // Cuts off the latest bark, whose handle addCryEffect() stored.
                AudioEngine::getInstance()->stopEffect(barkSound);
            }
            break;
        case STATUS_ABSORBED:
            skeleton->setTimeScale(0);
            break;
        case STATUS_DEAD:
            dieFlung(skeleton, kDeathSound);
            break;
        case STATUS_WAIT:
        case STATUS_SUMMONED:
            break;
    }
    status = value;
}

// The queued run is already playing when the bite ends.
void N14Dog::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    // The name check ignores other animations that end. The status is written directly because
    // setStatus() would reset the pose and restart the run that is already queued.
    if (entry && entry->getAnimationName() == kBite) {
        status = STATUS_RUN;
    }
}

void N14Dog::move(float dt) {
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_RUN) {
        run(dt);
    }
}

void N14Dog::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_RUN);
    }
}

void N14Dog::addCryEffect(float dt) {
    if (!effectsOn()) {
        return;
    }
    // Time counts only while effects are on, so switching them off pauses the count. The overshoot
    // is dropped: 0.98 s plus a 0.05 s frame barks and starts again from 0, not 0.03. randInt()
    // leaves out its upper bound, so three barks give indexes 0 to 2.
    barkTimer += dt;
    if (barkTimer >= kBarkSeconds) {
        barkSound =
            AudioEngine::getInstance()->playEffect(kBarks[Global::randInt(0, static_cast<int>(std::size(kBarks)))]);
        barkTimer = 0;
    }
}

void N14Dog::run(float dt) {
    addCryEffect(dt);
    MapLayer* layer = level();
    const Cat* cat = layer ? layer->getCat() : nullptr;
    // The edge and free tests use level() and its map without checking them, so this guard has to
    // come before charge() and approach().
    if (!cat || !layer->getMap()) {
        return;
    }
    const float step = kSpeed * dt;
    if (std::fabs(cat->getPositionX() - getPositionX()) <= kNearHero) {
        charge(step);
    } else {
        approach(step, cat->getPositionX());
    }
}

// The frame's step goes the way the dog faced as the frame began, even when it turns at an
// edge.
void N14Dog::charge(float step) {
    if (dir == DIR_LEFT) {
        if (edgeLeft()) {
            setDir(DIR_RIGHT);
        }
        if (freeLeft(step)) {
            setPositionX(getPositionX() - step);
        } else {
            // A blocked dog only turns; it takes no step until the next frame.
            setDir(DIR_RIGHT);
        }
        // Without this return the rightward step would follow at once and cancel the leftward one.
        return;
    }
    if (edgeRight()) {
        setDir(DIR_LEFT);
    }
    if (freeRight(step)) {
        setPositionX(getPositionX() + step);
    } else {
        setDir(DIR_LEFT);
    }
}

// Toward the hero, waiting at the floor's edge.
void N14Dog::approach(float step, float heroX) {
    if (heroX < getPositionX()) {
        // Facing the hero comes before the edge test, so a dog held at an edge still looks at the
        // hero.
        setDir(DIR_LEFT);
        if (!edgeLeft() && freeLeft(step)) {
            setPositionX(getPositionX() - step);
        }
        return;
    }
    setDir(DIR_RIGHT);
    if (!edgeRight() && freeRight(step)) {
        setPositionX(getPositionX() + step);
    }
}

bool N14Dog::edgeLeft() const {
    const Rect box = getBoundingBox();
    // For a dog at x 1000 the probe is at 895, the left foot corner, and the block test covers 895
    // to 1000.
    return edgeAt(Vec2(box.getMinX(), box.getMinY()), Rect(box.getMinX(), box.getMinY(), kBoxHalfWidth, kBoxHeight));
}

bool N14Dog::edgeRight() const {
    const Rect box = getBoundingBox();
    return edgeAt(Vec2(box.getMaxX(), box.getMinY()), Rect(box.getMaxX(), box.getMinY(), kBoxHalfWidth, kBoxHeight));
}

// No floor under the probe is an edge; on maps built of blocks a block underfoot is floor
// too.
bool N14Dog::edgeAt(const Vec2& probe, const Rect& underfoot) const {
    const MapLayer* layer = level();
    const TileMap* map = layer->getMap();
    // Being able to go down means there is no tile floor. On map 5 that alone makes an edge; on
    // map 7 a block under the foot cancels it.
    if (!Global::canPosWalkDown(map, probe, kEdgeDepth)) {
        return false;
    }
    for (int blockMap : kBlockFloorMaps) {
        if (layer->mapId == blockMap) {
            return !Global::isItemBlockedDown(map, underfoot, kEdgeDepth);
        }
    }
    return true;
}

bool N14Dog::freeLeft(float step) const {
    // Map tiles and placed items are separate obstacles, and either one stops the step.
    return Global::canWalkLeft(level()->getMap(), this, step) && !Global::isItemBlockedLeft(this, step);
}

bool N14Dog::freeRight(float step) const {
    return Global::canWalkRight(level()->getMap(), this, step) && !Global::isItemBlockedRight(this, step);
}

void N14Dog::collision(Node* cat) {
    // A waiting dog isn't in this list, so it already takes part in hits before it has woken.
    if (status == STATUS_ABSORBED || status == STATUS_SUMMONED || status == STATUS_DEAD) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE_OR_SHAKE, true});
}

Rect N14Dog::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

Vec2 N14Dog::hpBarPosition() const { return kBarPosition; }

// Facing right, the dog's own x scale is -1; the same factor here cancels it, so the bar isn't
// mirrored.
float N14Dog::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

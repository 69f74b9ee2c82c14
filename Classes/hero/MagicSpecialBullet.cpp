/*
 * Builds three kinds of special bullet and runs the life of one of them. The star is a vortex with
 * a countdown in update: enemies handed to absorbEnemy are drawn in and shrunk by absorb each
 * frame, and when the time is up the vortex shrinks and endStar pays for them and removes them.
 * The stone is a picture with a physics box that can be taken off and put back; the lightning is a
 * bolt of fixed size with a looping animation. The hits themselves are found by the callers, which
 * use the box, the damage and the body.
 */
#include "hero/MagicSpecialBullet.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "resources/Animation.h"
#include "resources/AnimationCache.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

// By type, then by played cat type - 1.
const int kDamage[3][5] = {
    {75, 75, 85, 85, 125},
    {20, 20, 25, 25, 30},
    {80, 80, 90, 85, 135},
};

const char* const kStarFrame = "m0025.png";
const float kStarTurnSeconds = 60;
const char* const kStarGlow = "Effect/017.plist";
const float kStarGlowScale = 0.9f;
const char* const kStarCore = "m0026.png";
const char* const kStarRing = "m0027x2.png";
const float kStarRingScale = 2;
const float kStarRingTurnSeconds = 4;
const float kStarSmallScale = 0.1f;
const float kStarGrowSeconds = 0.2f;
const float kStarShrinkSeconds = 0.2f;
// Counted from init, so the growing is included and the shrinking is not: the vortex is gone after
// about 1.7 seconds.
const float kStarLife = 1.5f;
const char* const kStarSound = "sound/s000.mp3";
// Map units per frame, whatever the frame's length.
const float kPullStep = 20;
// Applied each frame on top of the last: after 10 frames an enemy is at about 35 percent of its
// size.
const float kPullShrink = 0.9f;

const PhysicsMaterial kStoneMaterial(1000, 0, 1);
const int kStoneContactBits = 16;

const Size kLightningSize(210, 80);
// Cat 1 shows "x0900.png", cat 5 "x1300.png".
const char* const kLightningFrameFormat = "x%02d00.png";
const int kLightningFrameBase = 8;
const char* const kLightningAnimationFormat = "lightningBullet%d";

struct StoneLook {
    int map;
    // 0 for every level of the map.
    int fromLevel;
    const char* frame;
};
// Searched in order: the first row of the played map whose level bound is met.
const StoneLook kStoneLooks[] = {
    {1, 3, "m0922.png"}, {1, 0, "m0039.png"}, {2, 0, "m0129.png"},  {6, 0, "m0129.png"},
    {5, 0, "m0039.png"}, {3, 0, "m0244.png"}, {8, 0, "m0244.png"},  {9, 0, "m0922.png"},
    {4, 0, "m0341.png"}, {7, 0, "m0341.png"}, {10, 0, "m0341.png"},
};

// Keeps the table column between 0 and 4: a type of 0 or 9 reads the first one.
int playedCatType() {
    const int type = UserInfo::getInstance()->getPlayCatType();
    return type >= 1 && type <= 5 ? type : 1;
}

void turnForever(Node* node, float seconds, float degrees) {
    node->runAction(RepeatForever::create(RotateBy::create(seconds, degrees)));
}

}  // namespace

MagicSpecialBullet* MagicSpecialBullet::create(TYPE bulletType) {
    auto* bullet = new (std::nothrow) MagicSpecialBullet();
    if (bullet != nullptr && bullet->init(bulletType)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return nullptr;
}

bool MagicSpecialBullet::init(TYPE bulletType) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    type = bulletType;
    remainingLife = kStarLife;
    switch (type) {
        case TYPE_STAR:
            return initStar();
        case TYPE_STONE:
            return initStone();
        case TYPE_LIGHTNING:
            // This one cannot fail, unlike the other two, which need their picture for a size.
            initLightning();
            return true;
    }
    // Reached only by a value outside the enumeration.
    return false;
}

// The swirl gives the vortex its size, so a vortex cannot be made without it.
bool MagicSpecialBullet::initStar() {
    Sprite* swirl = Sprite::createWithSpriteFrameName(kStarFrame);
    if (!swirl) {
        return false;
    }
    addChild(swirl);
    size = swirl->getContentSize();
    turnForever(swirl, kStarTurnSeconds, 360);
    addStarDecoration();
    damage = kDamage[TYPE_STAR][playedCatType() - 1];
    // Only the look grows: getBoundingBox uses the unscaled size, so the vortex has its full box
    // from the first frame and keeps it while shrinking.
    setScale(kStarSmallScale);
    runAction(ScaleTo::create(kStarGrowSeconds, 1));
    Global::playEffect(kStarSound);
    scheduleUpdate();
    return true;
}

void MagicSpecialBullet::addStarDecoration() {
    // Each part here may be missing without failing the vortex.
    if (ParticleSystem* glow = ParticleSystem::create(kStarGlow)) {
        addChild(glow);
        glow->setPosition(Vec2::ZERO);
        glow->setPositionType(ParticleSystem::PositionType::GROUPED);
        glow->setScale(kStarGlowScale);
    }
    if (Sprite* core = Sprite::createWithSpriteFrameName(kStarCore)) {
        addChild(core);
    }
    if (Sprite* ring = Sprite::createWithSpriteFrameName(kStarRing)) {
        addChild(ring);
        ring->setScale(kStarRingScale);
        // Turns against the swirl and 15 times as fast, 4 seconds a round to its 60.
        turnForever(ring, kStarRingTurnSeconds, -360);
    }
}

// The picture gives the stone its size and so its body.
bool MagicSpecialBullet::initStone() {
    // Comes before the body because addPicture sets the size the box is made from.
    if (!addPicture(stoneFrame())) {
        return false;
    }
    PhysicsBody* body = PhysicsBody::createBox(size, kStoneMaterial);
    if (!body) {
        return false;
    }
    body->setContactTestBitmask(kStoneContactBits);
    setPhysicsBody(body);
    damage = kDamage[TYPE_STONE][playedCatType() - 1];
    return true;
}

// The bolt's size is fixed, so it flies and hits without its picture.
void MagicSpecialBullet::initLightning() {
    const int catType = playedCatType();
    size = kLightningSize;
    damage = kDamage[TYPE_LIGHTNING][catType - 1];
    char frameName[32];
    std::snprintf(frameName, sizeof frameName, kLightningFrameFormat, kLightningFrameBase + catType);
    Sprite* bolt = Sprite::createWithSpriteFrameName(frameName);
    // Size and damage are already set, so the early returns from here on leave a working bolt with
    // less to see.
    if (!bolt) {
        return;
    }
    addChild(bolt);
    char animationName[32];
    std::snprintf(animationName, sizeof animationName, kLightningAnimationFormat, catType);
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    // Without the animation the bolt keeps its still picture.
    if (!animation) {
        log("MagicSpecialBullet: no animation %s", animationName);
        return;
    }
    if (Animate* flash = Animate::create(animation)) {
        bolt->runAction(RepeatForever::create(flash));
    }
}

bool MagicSpecialBullet::addPicture(const char* frameName) {
    Sprite* picture = frameName ? Sprite::createWithSpriteFrameName(frameName) : nullptr;
    if (!picture) {
        return false;
    }
    addChild(picture);
    size = picture->getContentSize();
    return true;
}

const char* MagicSpecialBullet::stoneFrame() const {
    const UserInfo* user = UserInfo::getInstance();
    for (const StoneLook& look : kStoneLooks) {
        // Map 1 at level 2 misses the first row and takes "m0039.png"; from level 3 on it takes
        // "m0922.png". With those two rows swapped the level bound would never be reached.
        if (look.map == user->getPlayMapId() && user->getPlayLevelId() >= look.fromLevel) {
            return look.frame;
        }
    }
    // A map without a row gives no picture, and then the stone is not created.
    return nullptr;
}

// A bolt's box covers its length along the flight, whatever way it flies.
Rect MagicSpecialBullet::getBoundingBox() const {
    const Vec2& centre = getPosition();
    if (type != TYPE_LIGHTNING) {
        return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    }
    // Only the length of 210 counts, not the height of 80: at 30 degrees the box is about 182 by
    // 105. The absolute value keeps the sides positive when the bolt flies left or down.
    const float dx = std::fabs(size.width * std::cos(radian));
    const float dy = std::fabs(size.width * std::sin(radian));
    return Rect(centre.x - dx / 2, centre.y - dy / 2, dx, dy);
}

void MagicSpecialBullet::update(float dt) {
    remainingLife -= dt;
    if (remainingLife > 0) {
        return;
    }
    // Stops the countdown so that the ending starts once. The pull stops with it, and the enemies
    // stay where it left them until endStar removes them.
    unscheduleUpdate();
    unschedule(&MagicSpecialBullet::absorb);
    runAction(Sequence::create(ScaleTo::create(kStarShrinkSeconds, kStarSmallScale),
                               CallFunc::create([this]() { endStar(); })));
}

void MagicSpecialBullet::absorbEnemy(Enemy* enemy) {
    if (!enemy) {
        return;
    }
    // Taken before the pull moves the enemy, so it keeps the place where it was caught.
    enemy->absorbPoint = enemy->getPosition();
    absorbedEnemies.pushBack(enemy);
    // The first enemy starts the pull and later ones join it. An enemy is to be handed in once,
    // since a second entry would move it twice a frame.
    if (!isScheduled(&MagicSpecialBullet::absorb)) {
        schedule(&MagicSpecialBullet::absorb);
    }
}

void MagicSpecialBullet::absorb(float) {
    for (size_t i = absorbedEnemies.size(); i-- > 0;) {
        Enemy* enemy = absorbedEnemies.at(i);
        // Both positions are read as they are, so the vortex and the enemy have to share a parent.
        const Vec2 toVortex = getPosition() - enemy->getPosition();
        enemy->setPosition(enemy->getPosition() + toVortex.getNormalized() * kPullStep);
        // Multiplying each axis keeps its sign, so an enemy mirrored by a scale of -1 goes to -0.9
        // and still faces the same way.
        enemy->setScale(enemy->getScaleX() * kPullShrink, enemy->getScaleY() * kPullShrink);
    }
}

void MagicSpecialBullet::endStar() {
    Node* map = getParent();
    // Looked up before anything is removed and kept for the whole method.
    auto* level = MapLayer::ofMap(map);
    // Runs from the end so that erasing an entry does not shift those still to come.
    for (size_t i = absorbedEnemies.size(); i-- > 0;) {
        Enemy* enemy = absorbedEnemies.at(i);
        // An enemy beaten while it was being swallowed may have paid already; one whose bar
        // is still running pays here, since leaving the map ends the bar before it pays.
        if (!enemy->isRewardPaid()) {
            enemy->catGainEnemyGold(enemy->gold);
        }
        if (level) {
            level->removeEnemyFromVector(enemy);
        }
        // The vortex's list may hold the last reference, so the enemy leaves the map first.
        enemy->removeFromParent();
        absorbedEnemies.erase(i);
    }
    if (level && level->getCat()) {
        // The hero's list lets go first, while the map still holds the vortex; leaving the map may
        // free it, so that is the last step.
        level->getCat()->removeSpecialBulletFromVector(this);
    }
    removeFromParent();
}

void MagicSpecialBullet::addStonePhysicsBody() {
    // A stored body makes a second call do nothing.
    if (type != TYPE_STONE || stoneBody) {
        return;
    }
    PhysicsBody* body = PhysicsBody::createBox(size, kStoneMaterial);
    if (!body) {
        return;
    }
    setPhysicsBody(body);
    body->setContactTestBitmask(kStoneContactBits);
    stoneBody = body;
}

void MagicSpecialBullet::removeStonePhysicsBody() {
    if (type != TYPE_STONE || !stoneBody) {
        return;
    }
    // Acts on a body stored by addStonePhysicsBody; clearing the pointer lets that method build a
    // new one later.
    stoneBody->removeFromWorld();
    stoneBody = nullptr;
}

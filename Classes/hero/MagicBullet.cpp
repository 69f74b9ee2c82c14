/*
 * Makes two kinds of bullet, told apart by which create is called. One takes its picture and
 * damage from the played cat and has no movement of its own; the other schedules update, which
 * each frame steps toward a target still in the level's enemy list or else chooses the enemy
 * nearest to the hero. With nothing to choose it fades out, then leaves the hero's list and the
 * map. Homing needs the bullet to be a child of the map, through which it finds the level.
 */
#include "hero/MagicBullet.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "actions/CallFuncN.h"
#include "actions/FadeOut.h"
#include "actions/Sequence.h"
#include "core/UserInfo.h"
#include "enemies/Enemy.h"
#include "hero/Cat.h"
#include "nodes/ParticleSystem.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const Size kHeroBulletSize(86, 86);
const Size kLightBulletSize(110, 110);

// Cat 3 gives "cat0301.png".
const char* const kHeroFrameFormat = "cat0%d01.png";
const char* const kTrail = "Effect/star.plist";
const float kTrailScale = 2;

// Indexed by played cat type - 1; a type outside 1 to 5 plays as the first.
const int kHeroDamage[] = {45, 45, 55, 45, 75};
const int kStrongLights[] = {2, 6};
const float kStrongLightFactor = 1.2f;

const int kLightBulletDamage = 75;
const float kLightBulletScale = 2;
const float kHomingStep = 30;
// The first candidate has to beat this, so an enemy this far away or farther is never chosen.
const float kFirstBestDistance = 100000;
// The flower enemy is never a target.
const int kFlowerTag = 21;
// Enemies this close to the window's right edge, or past it, are not chosen.
const float kRightMargin = 200;
const float kFadeSeconds = 0.2f;

int playedCatType() {
    const int type = UserInfo::getInstance()->getPlayCatType();
    return type >= 1 && type <= 5 ? type : 1;
}

bool isStrongLight(int lightType) {
    for (int strong : kStrongLights) {
        if (strong == lightType) {
            return true;
        }
    }
    return false;
}

int heroBulletDamage() {
    const int damage = kHeroDamage[playedCatType() - 1];
    if (!isStrongLight(UserInfo::getInstance()->getPlayLightType())) {
        return damage;
    }
    // The cast drops any fraction; the present values come out whole: 45 gives 54, 55 gives 66 and
    // 75 gives 90.
    return static_cast<int>(static_cast<float>(damage) * kStrongLightFactor);
}

}  // namespace

MagicBullet* MagicBullet::create(BULLET_TYPE type, float flightRadian) {
    auto* bullet = new (std::nothrow) MagicBullet();
    if (bullet != nullptr && bullet->init(type, flightRadian)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return nullptr;
}

MagicBullet* MagicBullet::create(BULLET_TYPE type, const std::string& frameName) {
    auto* bullet = new (std::nothrow) MagicBullet();
    if (bullet != nullptr && bullet->init(type, frameName)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return nullptr;
}

// The hero's bullet moves only by the actions its spell gives it.
bool MagicBullet::init(BULLET_TYPE type, float flightRadian) {
    char frameName[32];
    std::snprintf(frameName, sizeof frameName, kHeroFrameFormat, playedCatType());
    if (!Sprite::initWithSpriteFrameName(frameName)) {
        return false;
    }
    radian = flightRadian;
    bulletType = type;
    // The trail is decoration: without it the bullet is still made. FREE leaves particles where
    // they were emitted, which draws the tail behind the moving bullet.
    if (ParticleSystem* trail = ParticleSystem::create(kTrail)) {
        addChild(trail);
        trail->setScale(kTrailScale);
        trail->setPositionType(ParticleSystem::PositionType::FREE);
        trail->setPosition(Vec2::ZERO);
    }
    damage = heroBulletDamage();
    return true;
}

bool MagicBullet::init(BULLET_TYPE type, const std::string& frameName) {
    if (!Sprite::initWithSpriteFrameName(frameName)) {
        return false;
    }
    bulletType = type;
    damage = kLightBulletDamage;
    setScale(kLightBulletScale);
    // This call is what makes a bullet home, not its type: the other init leaves update
    // unscheduled.
    scheduleUpdate();
    return true;
}

const Size& MagicBullet::getContentSize() const {
    return bulletType == BULLET_HERO ? kHeroBulletSize : kLightBulletSize;
}

Rect MagicBullet::getBoundingBox() const {
    const Size& size = getContentSize();
    const Vec2& centre = getPosition();
    return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

float MagicBullet::getBulletLength() const {
    const Size& size = getContentSize();
    // The diagonal of the fixed size: about 122 for the hero's bullet and 156 for the light's.
    return std::sqrt(size.width * size.width + size.height * size.height);
}

void MagicBullet::update(float) {
    auto* level = MapLayer::ofMap(getParent());
    if (!level) {
        return;
    }
    // The list test comes first because stepToward reads the enemy through the pointer. A target
    // chosen further down is approached from the next frame on.
    if (isTargetInLevel(level->enemies)) {
        stepToward(targetEnemy);
        return;
    }
    targetEnemy = level->getCat() ? nearestEnemyToHero(level->enemies, level->getCat()) : nullptr;
    if (!targetEnemy) {
        fadeAway();
    }
}

bool MagicBullet::isTargetInLevel(const Vector<Enemy*>& enemies) const {
    if (!targetEnemy) {
        return false;
    }
    for (const Enemy* enemy : enemies) {
        if (enemy == targetEnemy) {
            return true;
        }
    }
    return false;
}

// Of equal distances the earlier enemy of the list wins.
Enemy* MagicBullet::nearestEnemyToHero(const Vector<Enemy*>& enemies, const Node* hero) const {
    const float windowWidth = Director::getInstance()->getWinSize().width;
    Enemy* nearest = nullptr;
    float bestDistance = kFirstBestDistance;
    for (Enemy* enemy : enemies) {
        if (enemy->getTag() == kFlowerTag || !enemy->getParent()) {
            continue;
        }
        // World space gives the place on the screen, while the distance below compares map
        // positions, so hero and enemies are expected to share a parent. In a window 1000 wide, an
        // enemy passes with x above 0 and below 800.
        const float screenX = enemy->getParent()->convertToWorldSpace(enemy->getPosition()).x;
        if (screenX <= 0 || screenX >= windowWidth - kRightMargin) {
            continue;
        }
        const float distance = hero->getPosition().distance(enemy->getPosition());
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest = enemy;
        }
    }
    return nearest;
}

void MagicBullet::stepToward(const Enemy* enemy) {
    const Rect box = enemy->getBoundingBox();
    const Vec2 toCentre = Vec2(box.getMidX(), box.getMidY()) - getPosition();
    // An enemy 40 to the right and 30 up gives the direction (0.8, 0.6), so the bullet moves by
    // (24, 18).
    setPosition(getPosition() + toCentre.getNormalized() * kHomingStep);
}

void MagicBullet::fadeAway() {
    // Without this, update would find no target on each frame of the fade and start another one.
    unscheduleUpdate();
    runAction(Sequence::create(FadeOut::create(kFadeSeconds), CallFuncN::create([](Node* node) {
                                   auto* bullet = static_cast<MagicBullet*>(node);
                                   // The level is looked up through the parent, so the hero's list
                                   // has to be cleared before the bullet leaves the map.
                                   auto* level = MapLayer::ofMap(bullet->getParent());
                                   if (level && level->getCat()) {
                                       level->getCat()->removeNormalBulletFromVector(bullet);
                                   }
                                   bullet->removeFromParent();
                               })));
}

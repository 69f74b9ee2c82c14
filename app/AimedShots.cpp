/*
 * Decides where the next stroke goes and when to jump, from the enemies and bullets in the level.
 * observe() stores how far each enemy's middle moved since the call before, aimPoint() extends
 * that motion over the time a shot needs, and nextStroke() draws toward the nearest point so
 * found. The lead holds only if observe() runs once a frame, because it scales one call's motion
 * by 60 frames a second.
 */
#include "AimedShots.h"

#include <cmath>

#include "ShotLine.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "enemies/N19Boss.h"
#include "hero/Cat.h"
#include "scene/Director.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

// Bullets fly about one window width, at the speed of the hero's shot; a line steeper than
// this reads as an upward stroke. A boss in its door is out of reach.
constexpr float kReachShare = 0.9f;
constexpr float kBulletSpeed = 2400;
constexpr float kSteepestRadian = 1.1f;
constexpr float kFramesPerSecond = 60;
constexpr int kGustTag = 19;
constexpr float kGustWarning = 450;

bool isOutOfReach(const Enemy* enemy) {
    const auto* boss = dynamic_cast<const N19Boss*>(enemy);
    return boss && boss->isDoorBusy();
}

}  // namespace

// The enemies held in the maps are only compared, never read: one that left the list drops out.
void AimedShots::observe() {
    std::map<const Enemy*, engine::Vec2> middles;
    std::map<const Enemy*, engine::Vec2> velocities;
    for (const Enemy* enemy : _level->enemies) {
        const engine::Vec2 middle = ShotLine::middleOf(enemy);
        const auto last = _lastMiddle.find(enemy);
        // An enemy seen for the first time has no earlier middle and counts as standing still. A
        // move of 5 px since the last call becomes 5 * 60 = 300 px a second.
        velocities[enemy] = last == _lastMiddle.end() ? engine::Vec2::ZERO : (middle - last->second) * kFramesPerSecond;
        middles[enemy] = middle;
    }
    _lastMiddle.swap(middles);
    _velocity.swap(velocities);
}

engine::Vec2 AimedShots::aimPoint(const Enemy* enemy, const engine::Vec2& muzzle) const {
    const engine::Vec2 middle = ShotLine::middleOf(enemy);
    const auto velocity = _velocity.find(enemy);
    if (velocity == _velocity.end()) {
        return middle;
    }
    // Drawing time plus flight time. A middle 600 px away adds 600 / 2400 = 0.25 s of flight, in
    // which an enemy at 300 px a second moves 75 px.
    const float seconds = (ShotLine::strokeFrames() + 1) / kFramesPerSecond + muzzle.distance(middle) / kBulletSpeed;
    return middle + velocity->second * seconds;
}

FingerRecognizer::Path2D AimedShots::nextStroke() const {
    const engine::Vec2 muzzle = ShotLine::muzzleOf(_level->getCat(), ShotLine::kOverHeadMuzzle);
    const float reach = kReachShare * engine::Director::getInstance()->getWinSize().width;
    // Starting at the reach lets one comparison both drop enemies too far off and keep the
    // nearest.
    float nearestDistance = reach;
    bool aimed = false;
    engine::Vec2 aim;
    for (const Enemy* enemy : _level->enemies) {
        const engine::Vec2 toward = aimPoint(enemy, muzzle) - muzzle;
        const float distance = toward.length();
        if (!isOutOfReach(enemy) && distance < nearestDistance &&
            std::fabs(std::atan2(toward.y, std::fabs(toward.x))) <= kSteepestRadian) {
            nearestDistance = distance;
            aim = toward;
            aimed = true;
        }
    }
    return aimed ? ShotLine::toward(aim) : FingerRecognizer::Path2D();
}

bool AimedShots::shouldJump() const {
    const Cat* cat = _level->getCat();
    if (cat->isAIR()) {
        return false;
    }
    for (const EnemyBullet* shot : _level->enemyBullets) {
        const float ahead = shot->getPositionX() - cat->getPositionX();
        if (shot->getTag() == kGustTag && ahead > 0 && ahead < kGustWarning) {
            return true;
        }
    }
    return false;
}

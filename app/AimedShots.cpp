#include "AimedShots.h"

#include <cmath>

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
// From the hero's feet to where its bullets leave.
constexpr float kMuzzleHeight = 150;
constexpr int kStrokePoints = 8;
constexpr float kStrokeLength = 600;
constexpr float kFramesPerSecond = 60;
constexpr int kGustTag = 19;
constexpr float kGustWarning = 450;

engine::Vec2 middleOf(const Enemy* enemy) {
    const engine::Rect box = enemy->getBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}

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
        const engine::Vec2 middle = middleOf(enemy);
        const auto last = _lastMiddle.find(enemy);
        velocities[enemy] = last == _lastMiddle.end() ? engine::Vec2::ZERO : (middle - last->second) * kFramesPerSecond;
        middles[enemy] = middle;
    }
    _lastMiddle.swap(middles);
    _velocity.swap(velocities);
}

engine::Vec2 AimedShots::aimPoint(const Enemy* enemy, const engine::Vec2& muzzle) const {
    const engine::Vec2 middle = middleOf(enemy);
    const auto velocity = _velocity.find(enemy);
    if (velocity == _velocity.end()) {
        return middle;
    }
    const float seconds = (kStrokePoints + 1) / kFramesPerSecond + muzzle.distance(middle) / kBulletSpeed;
    return middle + velocity->second * seconds;
}

// Drawn across the middle of the view, clear of the HUD's buttons; only its direction counts.
FingerRecognizer::Path2D AimedShots::nextStroke() const {
    const Cat* cat = _level->getCat();
    const engine::Vec2 muzzle = cat->getPosition() + engine::Vec2(0, kMuzzleHeight);
    const float reach = kReachShare * engine::Director::getInstance()->getWinSize().width;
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
    FingerRecognizer::Path2D points;
    if (!aimed) {
        return points;
    }
    const engine::Vec2 direction = aim.getNormalized();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(window.width / 2, window.height / 2);
    for (int i = 0; i < kStrokePoints; ++i) {
        const float share = static_cast<float>(i) / (kStrokePoints - 1) - 0.5f;
        const engine::Vec2 point = centre + direction * (share * kStrokeLength);
        points.push_back(FingerRecognizer::Point2D(point.x, window.height - point.y));
    }
    return points;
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

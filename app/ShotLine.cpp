/*
 * Turns an aim into a stroke: the difference between target and muzzle gives a direction, and a
 * line of fixed length is laid along it through the centre of the window. The distance to the
 * target has no effect on the stroke.
 */
#include "ShotLine.h"

#include "base/Rect.h"
#include "base/Size.h"
#include "enemies/Enemy.h"
#include "hero/Cat.h"
#include "scene/Director.h"

namespace {

constexpr int kStrokePoints = 8;
constexpr float kStrokeLength = 600;

}  // namespace

FingerRecognizer::Path2D ShotLine::toward(const engine::Vec2& direction) {
    const engine::Vec2 unit = direction.getNormalized();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(window.width / 2, window.height / 2);
    FingerRecognizer::Path2D points;
    for (int i = 0; i < kStrokePoints; ++i) {
        // Runs from -0.5 for the first point to 0.5 for the last, so the stroke starts 300 units
        // before the centre and ends 300 beyond it.
        const float share = static_cast<float>(i) / (kStrokePoints - 1) - 0.5f;
        const engine::Vec2 point = centre + unit * (share * kStrokeLength);
        // View y runs down while map y runs up: in a window 1000 high, 700 becomes 300.
        points.push_back(FingerRecognizer::Point2D(point.x, window.height - point.y));
    }
    return points;
}

const engine::Vec2 ShotLine::kHandMuzzle(85, 110);
const engine::Vec2 ShotLine::kOverHeadMuzzle(0, 150);

FingerRecognizer::Path2D ShotLine::at(const Cat* hero, const engine::Vec2& muzzle, const engine::Vec2& target) {
    return toward(target - muzzleOf(hero, muzzle));
}

engine::Vec2 ShotLine::muzzleOf(const Cat* hero, const engine::Vec2& muzzle) { return hero->getPosition() + muzzle; }

engine::Vec2 ShotLine::middleOf(const Enemy* enemy) {
    const engine::Rect box = enemy->getBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}

int ShotLine::strokeFrames() { return kStrokePoints; }

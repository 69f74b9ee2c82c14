#pragma once

#include <map>

#include "base/Vec2.h"
#include "gesture/Point2D.h"

class Enemy;
class MapLayer;

// A player who stands its ground and fights: each stroke is a straight line drawn toward where
// the nearest enemy its bullets can reach will be when the bullet gets there, and a gust of wind
// that comes at the hero is jumped over.
class AimedShots {
public:
    explicit AimedShots(MapLayer* level) : _level(level) {}

    // Once a frame, after the frame's step: where each enemy went.
    void observe();
    // The next line to draw; empty while no enemy is in reach at an angle a line can take.
    FingerRecognizer::Path2D nextStroke() const;
    // A gust is about to reach the hero on the ground.
    bool shouldJump() const;

private:
    // Where the enemy's middle will be when a bullet drawn now reaches it.
    engine::Vec2 aimPoint(const Enemy* enemy, const engine::Vec2& muzzle) const;

    MapLayer* _level;
    // Each enemy's middle in the last frame and its motion over that frame.
    std::map<const Enemy*, engine::Vec2> _lastMiddle;
    std::map<const Enemy*, engine::Vec2> _velocity;
};

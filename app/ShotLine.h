#pragma once

#include "base/Vec2.h"
#include "gesture/Point2D.h"

class Cat;
class Enemy;

// The straight stroke a player draws to fire a bullet at something: the bullet leaves the
// hero's muzzle in the stroke's direction, so the stroke is drawn across the middle of the
// view, clear of the HUD's buttons, only its direction counting.
class ShotLine {
public:
    // Points in view coordinates, one a frame, along the given direction in map coordinates.
    static FingerRecognizer::Path2D toward(const engine::Vec2& direction);
    // Along the line from the hero's muzzle, this far from its position, to the target.
    static FingerRecognizer::Path2D at(const Cat* hero, const engine::Vec2& muzzle, const engine::Vec2& target);
    static engine::Vec2 muzzleOf(const Cat* hero, const engine::Vec2& muzzle);
    // Where the aim is taken from: beside the hero's hand, where the first cat's bullets leave
    // it, for a fight with one boss; over its head, for a player who stands and fights whichever
    // enemy comes nearest.
    static const engine::Vec2 kHandMuzzle;
    static const engine::Vec2 kOverHeadMuzzle;
    static engine::Vec2 middleOf(const Enemy* enemy);
    // Frames a stroke takes to draw.
    static int strokeFrames();
};

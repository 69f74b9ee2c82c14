/*
 * Keeps what the overlay must know of a piece beyond its sprite: where it belongs, its logical
 * angle, and whether it is placed or turning.
 */
#pragma once

#include <string>

#include "base/Vec2.h"
#include "nodes/Sprite.h"

// A jigsaw piece on the jigsaw overlay, in screen coordinates.
class Piece : public engine::Sprite {
public:
    static Piece* create(const std::string& frameName, const engine::Vec2& target);
    virtual bool init(const std::string& frameName, const engine::Vec2& target);

    // Degrees, 0, 90, 180 or 270; 360 is stored as 0.
    void setAngle(float degrees) { angle = degrees == kFullTurn ? 0 : degrees; }
    float getAngle() const { return angle; }
    bool isRight() const { return right; }
    void setRight(bool inPlace) { right = inPlace; }
    bool isRotating() const { return rotating; }
    void setRoating(bool turning) { rotating = turning; }
    const engine::Vec2& getTargetPos() const { return targetPos; }

protected:
    Piece() = default;

private:
    static constexpr float kFullTurn = 360;

    engine::Vec2 targetPos;
    // Changes at once when a turn starts, while the sprite's rotation catches up.
    float angle = 0;
    // Set as the snap begins, before the piece arrives.
    bool right = false;
    bool rotating = false;
};

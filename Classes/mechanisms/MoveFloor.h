#pragma once

#include <string>

#include "base/Vec2.h"
#include "base/Vector.h"
#include "nodes/Sprite.h"

// A platform that shuttles up and down or left and right between two turning points and
// carries what stands on it. Its parent stands at the tile map's origin.
class MoveFloor : public engine::Sprite {
public:
    enum MOVE_TYPE {
        MOVE_HORIZONTAL = 0,
        MOVE_VERTICAL = 1,
    };
    enum DIR {
        DIR_UP = 0,
        DIR_DOWN = 1,
        DIR_LEFT = 2,
        DIR_RIGHT = 3,
    };

    // The position only chooses the first direction; the caller places the platform.
    static MoveFloor* create(const std::string& path, MOVE_TYPE moveType, bool isRandomSpeed, bool isRandomDir,
                             const engine::Vec2& position, const engine::Vec2& startPos, const engine::Vec2& endPos);
    virtual bool init(const std::string& path, MOVE_TYPE moveType, bool isRandomSpeed, bool isRandomDir,
                      const engine::Vec2& position, const engine::Vec2& startPos, const engine::Vec2& endPos);

    // One frame of travel and carrying. A frame that turns the platform moves nothing.
    void move(float dt);
    void addOnFloorBlock();
    bool isFloorBlockedDown(const engine::Node* node) const;
    float isCatBlockedUp(const engine::Node* node) const;
    float isCatBlockedLeft(const engine::Node* node) const;
    float isCatBlockedRight(const engine::Node* node) const;

    MOVE_TYPE getMoveType() const { return moveType; }
    int getDir() const { return dir; }
    const engine::Vec2& getTargetPos() const { return targetPos; }

protected:
    MoveFloor() = default;

private:
    void chooseFirstTarget(const engine::Vec2& position);
    float drawSpeed() const;
    void moveUp(float dt);
    void moveDown(float dt);
    void moveLeft(float dt);
    void moveRight(float dt);

    MOVE_TYPE moveType = MOVE_HORIZONTAL;
    int dir = DIR_UP;
    bool isRandomSpeed = false;
    bool isRandomDir = false;
    engine::Vec2 startPos;
    engine::Vec2 endPos;
    engine::Vec2 targetPos;
    engine::Vector<engine::Node*> riders;
};

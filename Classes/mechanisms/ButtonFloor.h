#pragma once

#include <string>

#include "base/Vec2.h"
#include "base/Vector.h"
#include "nodes/Sprite.h"

// A platform that a pressure button sends from its start to its end and back, straight or in
// two legs through a middle point. A straight one may also switch the level's portal group.
class ButtonFloor : public engine::Sprite {
public:
    enum DIR {
        DIR_UP = 0,
        DIR_DOWN = 1,
        DIR_LEFT = 2,
        DIR_RIGHT = 3,
    };
    enum PATH_TYPE {
        PATH_STRAIGHT = 1,
        PATH_TWO_LEGS = 2,
    };

    // The middle point counts only for two legs.
    static ButtonFloor* create(const std::string& path, int pathType, bool isDoorChange, const engine::Vec2& startPos,
                               const engine::Vec2& endPos, const engine::Vec2& middlePos);
    virtual bool init(const std::string& path, int pathType, bool isDoorChange, const engine::Vec2& startPos,
                      const engine::Vec2& endPos, const engine::Vec2& middlePos);

    // One frame of the forward travel, and of the return; each unschedules itself on arrival.
    void stepOnMove(float dt);
    void notStepOnMove(float dt);
    // Carries the riders after one step of the platform in that direction.
    void move(float dt, DIR dir);
    void addOnFloorBlock();
    bool isFloorBlockedDown(const engine::Node* node) const;
    float isCatBlockedUp(const engine::Node* node, const engine::Node* floor) const;

    bool getIsDoorChange() const { return isDoorChange; }

    bool isStepOnMoving = false;
    bool isNotStepOnMoving = false;
    unsigned int stepOnSoundId = 0;
    unsigned int notStepOnSoundId = 0;

protected:
    ButtonFloor() = default;

private:
    // How the three points lie; any other layout never moves.
    enum Shape {
        SHAPE_NONE,
        SHAPE_VERTICAL,
        SHAPE_HORIZONTAL,
        SHAPE_VERTICAL_THEN_HORIZONTAL,
        SHAPE_HORIZONTAL_THEN_VERTICAL,
    };

    Shape shapeOf() const;
    // A step toward the leg's far end unless the platform is already there; false when it is.
    bool stepAlongY(float fromY, float toY, float dt);
    bool stepAlongX(float fromX, float toX, float dt);
    bool hasReachedY(float fromY, float toY) const;
    bool hasReachedX(float fromX, float toX) const;
    void step(DIR dir, float dt);
    void arriveForward();
    void arriveBack();
    // Back to the level's first portal group, with every standing portal pair closed.
    void restoreDoorGroup();

    engine::Vec2 startPos;
    engine::Vec2 middlePos;
    engine::Vec2 endPos;
    engine::Vec2 lastPos;
    int pathType = PATH_STRAIGHT;
    bool isDoorChange = false;
    Shape shape = SHAPE_NONE;
    engine::Vector<engine::Node*> riders;
};

#pragma once

#include <string>

#include "base/Vec2.h"
#include "base/Vector.h"
#include "nodes/Sprite.h"
#include "scene/Node.h"

class Cat;

// Two platforms that circle a common centre, always opposite each other, while the hero stands
// inside the pair's range. Angle 0 is the top of the circle and angles grow clockwise.
class CircleFloor : public engine::Node {
public:
    // A and B are the ends of the circle's horizontal diameter, A on the left.
    static CircleFloor* create(const std::string& path, const engine::Vec2& a, const engine::Vec2& b, float fromX,
                               float toX);
    virtual bool init(const std::string& path, const engine::Vec2& a, const engine::Vec2& b, float fromX, float toX);

    void update(float dt) override;

    engine::Sprite* getFirstFloor() const { return firstFloor; }
    engine::Sprite* getSecondFloor() const { return secondFloor; }
    void move(Cat* hero, engine::Sprite* floor, float dt);
    void addOnFloorBlock(engine::Sprite* floor);
    bool isFloorBlockedDown(const engine::Node* node, const engine::Sprite* floor) const;
    float isCatBlockedUp(const engine::Node* node, const engine::Sprite* floor) const;

    const engine::Vec2& getCentre() const { return centre; }
    float getRadius() const { return radius; }
    float getAngularSpeed() const { return angularSpeed; }
    float getFirstAngle() const { return firstAngle; }
    float getSecondAngle() const { return secondAngle; }

protected:
    CircleFloor() = default;

private:
    engine::Vec2 centre;
    float radius = 0;
    engine::Vec2 firstLastPos;
    engine::Vec2 secondLastPos;
    float fromX = 0;
    float toX = 0;
    engine::Sprite* firstFloor = nullptr;
    engine::Sprite* secondFloor = nullptr;
    float firstAngle = 0;
    float secondAngle = 0;
    engine::Vector<engine::Node*> firstRiders;
    engine::Vector<engine::Node*> secondRiders;
    float angularSpeed = 0;
};

#pragma once

#include <string>

#include "base/Vec2.h"
#include "base/Vector.h"
#include "nodes/Sprite.h"
#include "scene/Node.h"

class Cat;

// Two platforms that rise, or sink, for ever: at the end of its run each jumps back beyond the
// other end and starts again. They move while the hero stands inside the pair's range.
class LineFloor : public engine::Node {
public:
    enum DIR {
        DIR_UP = 0,
        DIR_DOWN = 1,
    };

    static LineFloor* create(const std::string& path, DIR dir, const engine::Vec2& a, const engine::Vec2& b,
                             float fromX, float toX, float startY, float endY);
    virtual bool init(const std::string& path, DIR dir, const engine::Vec2& a, const engine::Vec2& b, float fromX,
                      float toX, float startY, float endY);

    void update(float dt) override;

    engine::Sprite* getFirstFloor() const { return firstFloor; }
    engine::Sprite* getSecondFloor() const { return secondFloor; }
    DIR getDir() const { return dir; }
    void move(Cat* hero, engine::Sprite* floor, float dt);
    void addOnFloorBlock(engine::Sprite* floor);
    bool isFloorBlockedDown(const engine::Node* node, const engine::Sprite* floor) const;
    float isCatBlockedUp(const engine::Node* node, const engine::Sprite* floor) const;

protected:
    LineFloor() = default;

private:
    DIR dir = DIR_UP;
    engine::Vec2 firstStartPos;
    engine::Vec2 secondStartPos;
    float fromX = 0;
    float toX = 0;
    float startY = 0;
    float endY = 0;
    engine::Sprite* firstFloor = nullptr;
    engine::Sprite* secondFloor = nullptr;
    engine::Vector<engine::Node*> firstRiders;
    engine::Vector<engine::Node*> secondRiders;
};

#pragma once

#include "base/Vec2.h"
#include "scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

// One level's button on a map's level choice: open or closed, the balls won on the level and
// the level's sign.
class LevelSprite : public engine::Node {
public:
    static LevelSprite* create(int unlocked, int ballCount, int sign);
    virtual bool init(int unlocked, int ballCount, int sign);

    void addBall(const engine::Vec2& position);
    bool canClick() const { return unlocked != 0; }
    // The picture's size centred on the button's position; the button itself has no size.
    engine::Rect getBoundingBox() const override;

    engine::Sprite* getPicture() const { return picture; }

protected:
    LevelSprite() = default;

private:
    void addSign(int sign);

    int unlocked = 0;
    int ballCount = 0;
    engine::Sprite* picture = nullptr;
};

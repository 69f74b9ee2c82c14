#pragma once

#include "scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

class LevelSprite : public engine::Node {
public:
    static LevelSprite* create(int unlocked, int ballCount, int sign);
    virtual bool init(int unlocked, int ballCount, int sign);

    bool canClick() const { return unlocked != 0; }
    // The picture's size centred on the button's position; the button itself has no size.
    engine::Rect getBoundingBox() const override;

protected:
    LevelSprite() = default;

private:
    int unlocked = 0;
    int ballCount = 0;
    engine::Sprite* picture = nullptr;
};

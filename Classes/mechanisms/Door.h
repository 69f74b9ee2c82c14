#pragma once

#include "base/Vec2.h"
#include "scene/Node.h"

// A pair of portals; the ends are in the coordinates of the tile map.
class Door : public engine::Node {
public:
    static Door* create(int index, const engine::Vec2& left, const engine::Vec2& right);
    virtual bool init(int index, const engine::Vec2& left, const engine::Vec2& right);

    // The pair's index into the level's door flags.
    int getIndex() const { return index; }

protected:
    Door() = default;

private:
    int index = 0;
};

#pragma once

#include "scene/Node.h"

class Light : public engine::Node {
public:
    static Light* create(int kind);
    virtual bool init(int kind);

    // In the coordinates of the hero's parent, the tile map.
    engine::Rect getBoundingBox() const override;
    void addTip(int id);

protected:
    Light() = default;

private:
    int kind = 0;
};

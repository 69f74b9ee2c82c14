#pragma once

#include "scene/Node.h"

class Light : public engine::Node {
public:
    static Light* create(int kind);
    virtual bool init(int kind);

    // In the coordinates of the hero's parent, the tile map.
    engine::Rect getBoundingBox() const override;
    void addTip(int id);
    // Compared in world space, so the camera's scrolling plays no part.
    bool isLightBeforeCat() const;
    float lightToCatDistance() const;

protected:
    Light() = default;

private:
    float worldX() const;
    float heroWorldX() const;

    int kind = 0;
};

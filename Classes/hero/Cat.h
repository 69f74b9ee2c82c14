#pragma once

#include "base/Vector.h"
#include "scene/Node.h"

class Light;
class MagicSpecialBullet;

class Cat : public engine::Node {
public:
    static Cat* create(int catType, float speed, const engine::Vec2& birthPoint);
    virtual bool init(int catType, float speed, const engine::Vec2& birthPoint);

    void addSpecialBullet(MagicSpecialBullet* bullet);
    // The node itself stays where it is.
    void removeSpecialBulletFromVector(MagicSpecialBullet* bullet);

    // In creation order, the newest last.
    engine::Vector<MagicSpecialBullet*> specialBullets;
    // A child of the hero for the whole level.
    Light* light = nullptr;

protected:
    Cat() = default;
};

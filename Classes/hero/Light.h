#pragma once

#include "base/Vec2.h"
#include "scene/Node.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

class Cat;
class MapLayer;

// The companion light, a child of the hero. Its kind gives the hero its advantage, and every
// tutorial tip of a level is shown through it.
class Light : public engine::Node {
public:
    static Light* create(int kind);
    virtual bool init(int kind);

    // The tap box, in the coordinates of the hero's parent, the tile map.
    engine::Rect getBoundingBox() const override;
    // The glow follows the animated bone; the shooting kinds count toward their next shot.
    void update(float dt) override;
    // One attempt of the automatic shot; without a target in reach nothing changes.
    void searchEnemy();
    // Shows the tip whether or not it is recorded: that test belongs to the caller.
    void addTip(int id);
    // Compared in world space, so the camera's scrolling plays no part.
    bool isLightBeforeCat() const;
    float lightToCatDistance() const;

    float getFireTimer() const { return fireTimer; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }

protected:
    Light() = default;

private:
    float worldX() const;
    float heroWorldX() const;
    MapLayer* mapLayer() const;
    bool shoots() const;
    // In the skeleton's coordinates; the origin without a skeleton.
    engine::Vec2 bonePosition() const;
    // The finger that points at what the tip talks about.
    void addHint(int id);

    float fireTimer = 0;
    float fireInterval = 10;
    int kind = 0;
    engine::SkeletonNode* skeleton = nullptr;
};

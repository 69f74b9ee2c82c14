#pragma once

#include <cstdint>

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A fast ground enemy that patrols its ledge and leaps over the hero's bullets coming at it.
class N09Rabbit : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Held by a star vortex.
        STATUS_ABSORBED = 1,
        STATUS_WALK = 2,
        // Leaping over a bullet, in place.
        STATUS_JUMP = 3,
        STATUS_DEAD = 4,
    };
    enum DIR {
        DIR_RIGHT = 0,
        DIR_LEFT = 1,
    };

    // Null, with a log line, for a type without stats.
    static N09Rabbit* create(int type);
    virtual bool init(int type);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 190 by 325 above the skeleton's feet, rising with it in a leap.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }

protected:
    N09Rabbit() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    // True when a bullet made it leap.
    bool dodge(const MapLayer& layer);
    void walk(const MapLayer& layer, float dt);
    void onAnimationEnd(int track);

    // The box in the rabbit's own space and on the map, each with the stamps it was made from.
    struct KeptBox {
        bool ownKnown = false;
        uint64_t skeletonTransform = 0;
        uint64_t pose = 0;
        engine::Rect own;
        bool inParentKnown = false;
        uint64_t transform = 0;
        engine::Rect inParent;
    };

    // True when the box in its own space had to be made again.
    bool refreshOwnBox() const;

    engine::SkeletonNode* skeleton = nullptr;
    mutable KeptBox box;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
};

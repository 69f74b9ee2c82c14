#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A bird that flies to and fro at a fixed height between two x bounds and, every 2 to 4 s,
// hangs in the air to drop an ice ball that cages the hero.
class N16IceBird : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Flying its patrol; the drop timer runs.
        STATUS_FLY = 1,
        // Held by a star vortex, still flapping.
        STATUS_ABSORBED = 2,
        // Dropping an ice ball in place.
        STATUS_ATTACK = 3,
        // Beaten, flying off.
        STATUS_DEAD = 4,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    // Null, with a log line, for a type without stats.
    static N16IceBird* create(int type, float leftX, float rightX);
    virtual bool init(int type, float leftX, float rightX);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 290 by 140 from its feet.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    float getAttackInterval() const { return attackInterval; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    void addBullet();

protected:
    N16IceBird() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void fly(float dt);
    void onAnimationEnd(int track);

    float leftX = 0;
    float rightX = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
    // Seconds flown since the last ice ball.
    float attackTimer = 0;
    float attackInterval = 3;
};

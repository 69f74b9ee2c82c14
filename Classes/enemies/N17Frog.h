#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A frog of the background: grey and out of reach at home, it leaps out every few seconds to
// spit a ring of shots, each 45 degrees clockwise from the last, and leaps home again.
class N17Frog : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Grey behind the scenery: it neither hurts nor can be hurt.
        STATUS_HOME = 1,
        // Leaping out from home, or home from its landing place.
        STATUS_JUMP = 2,
        // Out in full colour, spitting.
        STATUS_SPIT = 3,
        // Frozen in its setup pose.
        STATUS_FROZEN = 4,
        STATUS_DEAD = 5,
    };

    // Null, with a log line, for a type without stats. Landing x is taken from
    // [startX, endX).
    static N17Frog* create(int type, const engine::Vec2& home, int startX, int endX, int floorY);
    virtual bool init(int type, const engine::Vec2& home, int startX, int endX, int floorY);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 220 by 250 with the position at the middle of its foot.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    int getShotCount() const { return shotCount; }
    float getShotAngle() const { return shotAngle; }
    // The next shot of the ring.
    void addBullet();
    void createBullet(float angle);

protected:
    N17Frog() = default;

    engine::Vec2 hpBarPosition() const override;
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void waitAtHome(float dt);
    void jumpFrom(STATUS from);
    void land(STATUS landing);
    void onAnimationEnd(int track);

    int type = 0;
    engine::Vec2 homePoint;
    int startX = 0;
    int endX = 0;
    int floorY = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    float jumpTimer = 0;
    float jumpInterval = 5.0f;
    int shotCount = 0;
    float shotAngle = 0;
};

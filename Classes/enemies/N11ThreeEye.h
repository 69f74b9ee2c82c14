#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A tall walking shooter: every 3 s of walking it stops to fire a growing energy shot,
// straight ahead or, for the strong kind, at the hero. It flinches at every hit it survives.
class N11ThreeEye : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        STATUS_WALK = 1,
        STATUS_FIRE = 2,
        // Held by a star vortex.
        STATUS_ABSORBED = 3,
        // Flinching at a hit.
        STATUS_HURT = 4,
        STATUS_DEAD = 5,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    // Null, with a log line, for a type without stats.
    static N11ThreeEye* create(int type);
    virtual bool init(int type);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 228 by 500 with the position at the middle of its foot.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    // One shot; fired by the skeleton's shot event.
    void addBullet();

protected:
    N11ThreeEye() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeHurt() override { setStatus(STATUS_HURT); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void walk(float dt);
    void faceHero();
    void onAnimationEnd(int track);

    int type = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
    float fireTime = 0;
};

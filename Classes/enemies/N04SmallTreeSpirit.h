#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A walking tree spirit that patrols its ledge and stops every 4 s of walking to shoot:
// straight ahead, or turned to the hero and aimed at it.
class N04SmallTreeSpirit : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Patrolling its ledge; the shot timer runs.
        STATUS_WALK = 1,
        // Held by a star vortex.
        STATUS_ABSORBED = 2,
        // Shooting in place.
        STATUS_FIRE = 3,
        // Crying after a hit it survived.
        STATUS_TEARS = 4,
        // Beaten, flying off.
        STATUS_DEAD = 5,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    // Null, with a log line, for a type without stats.
    static N04SmallTreeSpirit* create(int type);
    virtual bool init(int type);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 140 by 256, centred on its feet.
    engine::Rect getBoundingBox() const override;

    void setDir(DIR value);
    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    float getFireTimer() const { return fireTimer; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    void addBullet();

protected:
    N04SmallTreeSpirit() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeHurt() override;
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void walk(float dt);
    void faceHero();
    bool aims() const { return type != 0; }
    void onAnimationEnd(int track);
    void onEvent(const std::string& name);

    int type = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
    // Seconds walked since the last shot.
    float fireTimer = 0;
    float fireInterval = 4;
};

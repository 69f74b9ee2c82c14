#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A flying dragon that patrols between two x bounds at a fixed height and blows a wind shot
// that knocks the hero back: straight ahead, or turned to the hero and aimed at it.
class N07FlyDragon : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Patrolling; the shot timer runs.
        STATUS_FLY = 1,
        // Blowing a shot in place.
        STATUS_FIRE = 2,
        // Held by a star vortex.
        STATUS_ABSORBED = 3,
        // Flinching after a hit it survived.
        STATUS_HURT = 4,
        // Beaten, flying off.
        STATUS_DEAD = 5,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    // Null, with a log line, for a type without stats.
    static N07FlyDragon* create(int type, float leftX, float rightX);
    virtual bool init(int type, float leftX, float rightX);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 167 by 264 from the skeleton's bottom.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    float getFireInterval() const { return fireInterval; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    void addBullet();

    // Set while the dragon rises out of an egg: it neither patrols nor shoots.
    bool hatching = false;

protected:
    N07FlyDragon() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeHurt() override;
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void patrol(float dt);
    void faceHero();
    bool aims() const { return type != 0; }
    void onAnimationEnd(int track);
    void onEvent(const std::string& name);

    float leftX = 0;
    float rightX = 0;
    int type = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
    // Seconds flown since the last shot.
    float fireTimer = 0;
    float fireInterval = 3;
};

#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A flower turret on a floor, a ceiling or a wall: it fires a seed its way every few seconds
// while on screen, and nothing the hero does touches it.
class Z01Chrysanthemum : public Enemy {
public:
    enum STATUS {
        STATUS_DORMANT = 0,
        // On screen, waiting for its next shot.
        STATUS_ACTIVE = 1,
        STATUS_FIRE = 2,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
        DIR_UP = 2,
        DIR_DOWN = 3,
    };

    // Null, with a log line, for a type without a skeleton.
    static Z01Chrysanthemum* create(int type, DIR dir);
    virtual bool init(int type, DIR dir);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // On the side it faces, turned with it.
    engine::Rect getBoundingBox() const override;

    void setDir(DIR value);
    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    float getFireTimer() const { return fireTimer; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    void addBullet();

protected:
    Z01Chrysanthemum() = default;

private:
    void onAnimationEnd(int track);

    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_DORMANT;
    DIR dir = DIR_LEFT;
    // Seconds waited while active since the last shot began; kept while dormant.
    float fireTimer = 0;
    float fireInterval = 2;
};

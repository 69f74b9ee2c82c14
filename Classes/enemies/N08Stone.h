#pragma once

#include "core/Global.h"
#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// The stone golem, a boss that sleeps until the hero hits it twice, then slams the ground,
// sends out rollers and walks between two points. On the stone spell's teaching level it
// hands over the stone card and walks off instead of fighting.
class N08Stone : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Standing while its wake-up line shows.
        STATUS_DIALOGUE = 1,
        STATUS_SLEEP = 2,
        // Shivering after a hit in its sleep; hits go unnoticed.
        STATUS_STIR = 3,
        // Standing in battle between attacks and walks.
        STATUS_STAND = 4,
        STATUS_WALK = 5,
        STATUS_CRASH = 6,
        STATUS_BIG_ATTACK = 7,
        // Fading out.
        STATUS_DEAD = 8,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    static N08Stone* create(const engine::Vec2& leftPoint, const engine::Vec2& rightPoint);
    virtual bool init(const engine::Vec2& leftPoint, const engine::Vec2& rightPoint);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // The stand box, asleep or awake; only the sleeping golem's own hit rules use the sleep box.
    engine::Rect getBoundingBox() const override;
    // The skeleton's bounds in the tile map.
    engine::Rect getStandBoundingBox() const;
    // The low box of the lying golem, in the same corner of the body as the stand box's.
    engine::Rect getSleepBoundingBox() const;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    int getHitCount() const { return hitCount; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }

    // Two rollers, one each side, the right one rolling away to the right.
    void addRoller();
    // Sand in front of the golem; the hero's stones in the slam's reach are knocked away.
    void beatGround();
    void removeCatSpecialBullet(engine::Node* stone);
    void fallMagicCard(Global::MAGIC_TYPE type);

protected:
    N08Stone() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    bool isTeachingLevel() const;
    void wakeUp();
    void stand(float dt);
    void walk(float dt);
    void walkOff(float dt);
    void sleepCollision(Cat* cat);
    void onAnimationEnd(int track);
    void onEvent(const std::string& name);
    void stretched();
    void attacked();
    void stir();
    void die();
    void dead();
    engine::Rect slamArea() const;
    // The skeleton's bounds in the golem's own space.
    engine::Rect skeletonBox() const;

    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
    int hitCount = 0;
    float attackTime = 1.0f;
    float walkTime = 0;
    float walkDuration = 1.0f;
    float standTime = 0;
    float standDuration = 3.0f;
    float speed = 200;
    engine::Vec2 leftPoint;
    engine::Vec2 rightPoint;
};

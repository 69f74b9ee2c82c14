#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

// A bat that hunts the hero at a fixed height, sweeping past and swooping through the hero's
// head; a bullet too weak to beat it bursts it into two bats (three of the strongest kind).
class N13Bat : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Flying at the hero; the swoop timer runs.
        STATUS_HUNT = 1,
        // Flying out of a split to its spot.
        STATUS_SPLIT = 2,
        // Swooping through the hero's head and back up.
        STATUS_SWOOP = 3,
        // Held by a star vortex.
        STATUS_ABSORBED = 4,
        // Fading in at a summoner's call, out of reach.
        STATUS_SUMMONED = 5,
        // Beaten, flying off.
        STATUS_DEAD = 6,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    // Null, with a log line, for a type without stats. Swoops and splits come back to the
    // home point's height.
    static N13Bat* create(int type, const engine::Vec2& home);
    virtual bool init(int type, const engine::Vec2& home);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 170 by 170 from its feet.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    float getSwoopInterval() const { return swoopInterval; }
    bool isSplitting() const { return splitting; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    // Its contact damage is the base's attack, so the swoop takes another name.
    void attackCat(engine::Node* cat);
    void beatByNormalBulletEffect(const engine::Vec2& hitPoint);
    void addBat(engine::Sprite* burst, const engine::Vec2& hitPoint);

    // Set while an egg carries the bat to its first spot: it does not hunt.
    bool hatching = false;

protected:
    N13Bat() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void hunt(float dt);
    // True once the bat is beaten.
    bool takeBullets(Cat* cat);
    bool takeSpecialBullets(Cat* cat);
    void flyOutTo(const engine::Vec2& target);
    void addSplitBat(const engine::Vec2& start, float lowX, float highX);

    int type = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
    // Seconds counted toward the next swoop.
    float swoopTimer = 0;
    float swoopInterval = 3;
    engine::Vec2 homePoint;
    // The split's burst plays: the bat is hidden, still and out of reach.
    bool splitting = false;
};

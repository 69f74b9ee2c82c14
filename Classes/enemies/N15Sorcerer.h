#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A caster that stands in one place and, every few seconds, throws a bolt that falls along a
// slant onto where a hero on its left stands; it never turns to a hero on its right.
class N15Sorcerer : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Idle; the cast timer runs while the hero is on its left.
        STATUS_STAND = 1,
        // Casting: the bolt leaves when the cast ends.
        STATUS_CAST = 2,
        // Held by a star vortex.
        STATUS_ABSORBED = 3,
        // Beaten: frozen, paid for and flung off the screen.
        STATUS_DEAD = 4,
    };

    // Null, with a log line, for a kind without stats.
    static N15Sorcerer* create(int kind);
    virtual bool init(int kind);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 190 by 310, its position at the middle of its foot.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    // One bolt at the hero as it stands now.
    void addBullet();

protected:
    N15Sorcerer() = default;

    engine::Vec2 hpBarPosition() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void countToCast(float dt);
    void onAnimationEnd(int track);

    int id = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    // Seconds counted toward the next cast, only while the hero is on its left.
    float castTime = 0;
    float castInterval = 3.0f;
};

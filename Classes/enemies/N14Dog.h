#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A running ground enemy: from afar it walks toward the hero and waits at its floor's edge;
// near the hero it charges on past it. It bites on contact and barks as it runs.
class N14Dog : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        STATUS_RUN = 1,
        // Standing still for a bite.
        STATUS_BITE = 2,
        // Held by a star vortex.
        STATUS_ABSORBED = 3,
        // Fading in at its summoner's call: untouchable and still.
        STATUS_SUMMONED = 4,
        STATUS_DEAD = 5,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    // Null, with a log line, for a kind without stats.
    static N14Dog* create(int kind);
    virtual bool init(int kind);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 210 by 255 with the position at the middle of its foot.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    // A bark a second, only while effects are on.
    void addCryEffect(float dt);

protected:
    N14Dog() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeDead() override { setStatus(STATUS_DEAD); }
    void touchedHero() override { setStatus(STATUS_BITE); }

private:
    void wakeUp();
    void run(float dt);
    void charge(float step);
    void approach(float step, float heroX);
    bool edgeLeft() const;
    bool edgeRight() const;
    bool edgeAt(const engine::Vec2& probe, const engine::Rect& underfoot) const;
    bool freeLeft(float step) const;
    bool freeRight(float step) const;
    void onAnimationEnd(int track);

    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
    float barkTimer = 0;
    unsigned int barkSound = 0;
};

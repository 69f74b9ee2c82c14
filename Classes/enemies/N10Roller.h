#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

class MagicBullet;

// A shelled enemy that rolls along the floor and every few seconds opens to lob a heavy shell
// in an arc. The shell turns every shot away; only the open head can be hurt.
class N10Roller : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        STATUS_ROLL = 1,
        // Opening, firing and closing again.
        STATUS_FIRE = 2,
        // Held by a star vortex.
        STATUS_ABSORBED = 3,
        STATUS_DEAD = 4,
    };
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    // Null, with a log line, for a type without stats.
    static N10Roller* create(int type);
    virtual bool init(int type);
    ~N10Roller() override;
    // Off the stage the roller is silent, whatever still holds it.
    void onExit() override;

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 230 by 230 with the position at the middle of its foot.
    engine::Rect getBoundingBox() const override;
    // The front part, on the side the roller faces.
    engine::Rect getHeadBoundingBox() const;
    // The rear half of the box, which shields even while the head is out.
    engine::Rect getShellBoundingBox() const;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    bool isOpen() const { return open; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    // Lobs one shell ahead; fired by the skeleton's shot event.
    void addBullet();

protected:
    N10Roller() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void wakeUp();
    void roll(float dt);
    bool overEdge(const engine::Rect& leadingHalf, const engine::Vec2& probe) const;
    void startRollSound();
    void stopRollSound();
    void onAnimationEnd(int track);
    void hurt(float damage);
    // True once the roller is beaten.
    bool takeBullets(Cat* cat);
    bool takeSpecialBullets(Cat* cat);
    // Which part of the roller a shot's box meets first: the shell turns it away, the head
    // is hurt, or neither.
    enum class Struck { SHELL, HEAD, NONE };
    Struck struck(const engine::Rect& shot) const;

    int type = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    DIR dir = DIR_LEFT;
    float fireTime = 0;
    // From the end of opening to the end of closing.
    bool open = false;
    // 0 while no rolling sound plays.
    unsigned int rollSound = 0;
};

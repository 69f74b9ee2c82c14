#pragma once

#include "base/Vec2.h"
#include "nodes/ProgressTimer.h"

class Cat;
class MagicSpecialBullet;

// The breath of fire of the dragon bosses: a slanted column of flame, a child of the tile map,
// that unrolls from its top end while it swings, then shrinks toward its foot and goes. It is
// no enemy shot: it tests the hero and the hero's stones by itself every frame.
class FireBullet : public engine::ProgressTimer {
public:
    // How one boss breathes.
    struct Breath {
        const char* sound;
        // From the boss's position to the column's top end.
        engine::Vec2 offset;
        float startRotation;
        // Of the column left when it has shrunk, just before it goes.
        float endPercentage;
        int damage;
    };

    // Null when the first flame frame is missing.
    static FireBullet* create();
    bool init() override;

    // A column beside the boss, in the boss's parent, that runs its whole life by itself; null
    // when it cannot be made.
    static FireBullet* breathe(engine::Node* boss, const Breath& breath);

    void update(float dt) override;

    void setEnemyBulletDamage(int value) { damage = value; }
    int getEnemyBulletDamage() const { return damage; }
    // The flame's flicker through its three frames.
    void addAnimate(float dt);
    // Whether the centre line crosses the node's box; used for the hero as well as for stones.
    bool isIntersectStone(const engine::Node* node) const;
    // The flame that runs along the floor below the column.
    void fireOnFloor(float dt);
    // The lower end of the centre line; the top end is the position. The line keeps its full
    // length however much of the column shows.
    engine::Vec2 getFoot() const;

protected:
    FireBullet() = default;

private:
    void burnHero(Cat* cat);
    void breakGlider(Cat* cat);
    void burnStones(Cat* cat);
    static void burnAway(MagicSpecialBullet* stone);
    static void removeBurntStone(MagicSpecialBullet* stone);
    void scheduleFloorFlame();
    void endLife();

    int damage = 0;
    // Frames of unbroken contact since the last hit; contact hurts when it reaches touchPeriod.
    int touchCount = 500;
    int touchPeriod = 500;
    int frameIndex = 0;
};

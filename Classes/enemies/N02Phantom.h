#pragma once

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

// A ghost that no shot touches: it flies to its destination when the hero nears it and hangs
// out a lantern, which hurts on contact and swallows bullets; only a star vortex removes it.
class N02Phantom : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Never entered.
        STATUS_UNUSED = 1,
        // Flying in place, then to its destination.
        STATUS_FLY = 2,
        // Held by a star vortex, still flying.
        STATUS_ABSORBED = 3,
        // Never entered: it loses no hit points.
        STATUS_DEAD = 4,
    };
    enum DIR {
        DIR_RIGHT = 0,
        DIR_LEFT = 1,
    };

    // Null, with a log line, for a type without stats.
    static N02Phantom* create(int type, const engine::Vec2& destination);
    virtual bool init(int type, const engine::Vec2& destination);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // The body: 276 by 289, from 100 above its feet.
    engine::Rect getBoundingBox() const override;
    engine::Rect getPhantomBoundingBox() const { return getBoundingBox(); }
    // The lantern's inner part, in the tile map.
    engine::Rect getGuilderBoundingBox() const;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    engine::Sprite* getLantern() const { return lantern; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    void addGuilder();
    void checkNeedFingerTip();

protected:
    N02Phantom() = default;

    bool isAbsorbed() const override { return status == STATUS_ABSORBED; }
    void becomeAbsorbed() override { setStatus(STATUS_ABSORBED); }

private:
    void wakeUp();
    void flyToDestination();
    void showStarGuide();
    void lanternRules(Cat* cat);
    void swallowBullets(Cat* cat, const engine::Rect& box);
    void answerSpells(Cat* cat, const engine::Rect& box);

    engine::SkeletonNode* skeleton = nullptr;
    DIR dir = DIR_LEFT;
    STATUS status = STATUS_WAIT;
    engine::Sprite* lantern = nullptr;
    // The lantern's contact has a counter of its own, beside the body's.
    int lanternTouchCount = 500;
    int lanternTouchPeriod = 500;
    engine::Vec2 destination;
    // The flight to the destination has started.
    bool flying = false;
    // This phantom has asked for the star hint.
    bool tipShown = false;
};

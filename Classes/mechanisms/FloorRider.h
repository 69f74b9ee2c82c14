#pragma once

#include "base/Vector.h"
#include "scene/Node.h"

class Cat;
class MapLayer;

// What every moving platform does to the things standing on it. A platform's box and its
// riders' boxes are all in the tile map's frame: platforms hang from nodes that stand at the
// map's origin. The hero is moved only by its own tested or untested moves, so walls and the
// camera stay in step; stones and enemies are moved directly.
class FloorRider {
public:
    // How a kind of platform differs from the others.
    struct Rules {
        // How far under a node's feet the standing probes reach.
        float standingDepth;
        // Whether the enemy kinds of the last map ride it there.
        bool carriesEnemies;
        // Whether the hero's sideways carry refuses walls; when it does not, it moves by the exact step.
        bool testsSideCarry;
    };

    static const Rules kMoveFloor;
    static const Rules kCircleFloor;
    static const Rules kLineFloor;
    static const Rules kButtonFloor;

    // The level a platform belongs to, found among its ancestors; null outside a level.
    static MapLayer* levelOf(const engine::Node* floor);
    // The level's hero while it stands between fromX and toX, the stretch a pair of platforms
    // works in; null elsewhere or outside a level.
    static Cat* heroBetween(const engine::Node* floor, float fromX, float toX);

    static bool isFloorBlockedDown(const engine::Node* node, const engine::Node* floor, const Rules& rules);
    // Rebuilds the list from the hero, the hero's stones and, on the last map, the riding enemies.
    static void addOnFloorBlock(engine::Vector<engine::Node*>& riders, const engine::Node* floor, MapLayer* level,
                                const Rules& rules);
    // The distance that puts the node's feet just above a platform that has risen into it; 0 apart.
    static float isCatBlockedUp(const engine::Node* node, const engine::Node* floor);
    // How far a platform stepping sideways shoves a hero it meets but does not carry; 0 otherwise.
    static float isCatBlockedLeft(const engine::Node* hero, const engine::Node* floor);
    static float isCatBlockedRight(const engine::Node* hero, const engine::Node* floor);

    // The platform has moved by speed × dt to the right, or to the left.
    static void carrySideways(const engine::Vector<engine::Node*>& riders, Cat* hero, bool toRight, float dt,
                              float speed, const Rules& rules);
    // The platform has risen by dy.
    static void lift(const engine::Vector<engine::Node*>& riders, const engine::Node* floor, Cat* hero, float dy);
    // The platform has sunk: every rider comes down to just above it.
    static void lower(const engine::Vector<engine::Node*>& riders, const engine::Node* floor, Cat* hero);
    // After a sideways step of a platform that pushes.
    static void push(const engine::Node* floor, Cat* hero, bool toRight);

private:
    static void moveHeroSideways(Cat* hero, bool toRight, float dt, float speed, bool tested);
    static bool isStone(const engine::Node* node);
};

#pragma once

#include <string>

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// The final boss of maps 6 and 10. It stands and attacks with a fire column and a gust of
// wind, summons waves of enemies through portals and waits out of reach until they are gone,
// then teleports beside the hero; the camera never leaves it behind. It speaks an intro line
// and defeat lines, leaves through its door, and on map 10 its departure closes the level.
class N19Boss : public Enemy {
public:
    enum STATUS {
        // Off the screen to the right.
        STATUS_WAIT = 0,
        // Its intro line is up; nothing touches it.
        STATUS_INTRO = 1,
        // Standing; an attack is chosen every two seconds.
        STATUS_BATTLE = 2,
        // Jumping back into view beside the hero.
        STATUS_JUMP_BACK = 3,
        // Its door opened a wave; it waits, out of reach, until the wave is gone.
        STATUS_SUMMON = 4,
        // Stepping out of its door beside the hero.
        STATUS_TELEPORT = 5,
        // Breathing the fire column.
        STATUS_FIRE1 = 6,
        // Fanning the gust of wind.
        STATUS_FIRE2 = 7,
        // Beaten: its defeat lines, then its departure.
        STATUS_BEATEN = 8,
    };
    enum DIR {
        // Faces left, unmirrored.
        DIR_LEFT = 0,
        // Faces right, mirrored.
        DIR_RIGHT = 1,
    };

    // Type 0 or 1; null, with a log line, for any other.
    static N19Boss* create(int type = 0);
    virtual bool init(int type);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // The skeleton's current box, carried into the tile map.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    DIR getDir() const { return dir; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    bool isDoorBusy() const { return doorBusy; }
    bool isSummonPending() const { return summonPending; }

    // Opens its door to leave; the end of the door decides what follows.
    void dead();
    void addFire();
    void fanning();
    // One wave through six or seven portals.
    void addEnemy(float dt);
    // A portal has opened: the enemy of that kind steps out at the point.
    void addEnemyCallback(engine::Node* portal, const engine::Vec2& point, int kind);
    void remove(float dt);
    // Its own end of map 10's level: the result panel, the save and the upload.
    void sendDataToDB(float dt);

    // Where a jump back lands: beside the hero at a fixed height, or at the boss's own height
    // where that height lies inside the floor.
    engine::Vec2 jumpBackTarget() const;
    // The wave is gone once the enemy list holds no more than the boss itself, turret flowers
    // aside.
    bool isWaveGone() const;

protected:
    N19Boss() = default;

    engine::Vec2 hpBarPosition() const override;
    engine::Vec2 starReachCentre() const override;
    void becomeDead() override { setStatus(STATUS_BEATEN); }

private:
    void wakeUp();
    void introduce();
    void fight(float dt);
    void jumpBack(DIR facing);
    void chooseAttack();
    void teleport();
    void beaten();
    void onAnimationEnd(int track);
    void onEvent(const std::string& name);
    void endDoor();
    // The map's own intro line.
    int introText() const;
    bool ownsIntro() const;

    int id = 0;
    engine::SkeletonNode* skeleton = nullptr;
    DIR dir = DIR_LEFT;
    STATUS status = STATUS_WAIT;
    // From a summon until the teleport that ends it: nothing hits it.
    bool doorBusy = false;
    // Seconds in battle since the last attack choice.
    float battleTime = 0;
    // From a summon until its first enemy arrives.
    bool summonPending = false;
    bool introDone = false;
};

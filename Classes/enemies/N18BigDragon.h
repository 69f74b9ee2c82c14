#pragma once

#include <string>

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// A boss that never leaves its place: it stands on the ground or flies in place, and the
// events of its animations breathe a fire column, blow a gust of wind and throw a fan of
// fireballs. It speaks when the hero first comes near and when beaten, then flies away.
class N18BigDragon : public Enemy {
public:
    enum STATUS {
        // Off the screen.
        STATUS_WAIT = 0,
        // Standing; every 2 s it chooses its next move.
        STATUS_GROUND = 1,
        // Waiting for the hero to come near, then speaking its introduction; out of reach.
        STATUS_INTRO = 2,
        // Breathing on the ground, the fire animation.
        STATUS_STANDFIRE = 3,
        // Breathing on the ground, the wind animation.
        STATUS_STANDFIRE2 = 4,
        // Flying in place; every 1 s it chooses its next move.
        STATUS_HOVER = 5,
        // Flying higher in place; every 1 s it chooses its next move.
        STATUS_FLY_UP = 6,
        // Throwing fireballs in flight.
        STATUS_FLYFIRE = 7,
        // Beaten: it pays, may speak, and flies away.
        STATUS_BEATEN = 8,
    };

    // Null, with a log line, for a type without stats.
    static N18BigDragon* create(int type);
    virtual bool init(int type);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // The animated body's box, in the tile map.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    // The next moves by a draw of the random generator, from the ground (0 to 32), from the
    // hover (0 to 19) and from the climb (0 to 19).
    static STATUS chooseFromGround(int draw);
    static STATUS chooseFromHover(int draw);
    static STATUS chooseFromFlyUp(int draw);

    void addFire();
    // A gust of wind across the screen.
    void fanning();
    // The next fireball of the fan.
    void addBall();
    // Flies away and leaves the level.
    void dead();
    void remove(float dt);

protected:
    N18BigDragon() = default;

    engine::Vec2 hpBarPosition() const override;
    engine::Vec2 starReachCentre() const override;
    void becomeDead() override { setStatus(STATUS_BEATEN); }

private:
    void wakeUp();
    void introduce();
    void standOnGround(float dt);
    void hover(float dt);
    void flyUp(float dt);
    void enterGround(STATUS from);
    void enterFlight(STATUS from, const char* loop);
    void beaten();
    void onAnimationEnd(int track);
    void onEvent(const std::string& name);

    int id = 0;
    engine::SkeletonNode* skeleton = nullptr;
    STATUS status = STATUS_WAIT;
    // Seconds in each choosing state since its last choice.
    float groundTime = 0;
    float hoverTime = 0;
    float flyUpTime = 0;
    // Place in the fan of fireballs; a fight goes on where the last one stopped.
    int ballIndex = 0;
    // The introduction needs no showing: said already, or its tip is owned.
    bool introDone = true;
};

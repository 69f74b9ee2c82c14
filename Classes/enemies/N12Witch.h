#pragma once

#include <string>

#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

// The boss of the third world. She paces between two points and every few seconds either
// calls up two dogs and two bats or drops a volley of three falling shots. On a first meeting
// she introduces herself and speaks again when beaten; the speech bubbles move her fight on.
class N12Witch : public Enemy {
public:
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
    };

    // Null, with a log line, for a type without stats. Only the x of the two ends counts.
    static N12Witch* create(int type, const engine::Vec2& leftEnd, const engine::Vec2& rightEnd);
    virtual bool init(int type, const engine::Vec2& leftEnd, const engine::Vec2& rightEnd);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 255 by 425 from the middle of her feet.
    engine::Rect getBoundingBox() const override;

    // By number, as the dialogue chain moves her on (2: fighting); nothing when unchanged.
    void setStatus(int value);
    int getStatus() const { return status; }
    // Her picture is never mirrored: the direction only steers her walk.
    void setDir(DIR value) { dir = value; }
    DIR getDir() const { return dir; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    // Fades out over a second, then leaves the level.
    void dead();
    // Two dogs and two bats fade in around her, out of reach until they are fully there.
    void fire1();
    // One falling shot of the volley; the third ends it.
    void fire2(float dt);

protected:
    N12Witch() = default;

    engine::Vec2 hpBarPosition() const override;
    void becomeDead() override;

private:
    enum STATUS {
        // Off the screen, without an animation.
        STATUS_WAIT = 0,
        // Waiting for the hero to come near for her introduction; out of reach.
        STATUS_INTRO = 1,
        // Standing; the attack and idle clocks run.
        STATUS_IDLE = 2,
        // Pacing for a second toward one of her ends.
        STATUS_WALK = 3,
        // Calling up dogs and bats.
        STATUS_SUMMON = 4,
        // Dropping three shots, one a second.
        STATUS_VOLLEY = 5,
        // Paid for; speaking her defeat line or fading out. Out of reach.
        STATUS_BEATEN = 6,
    };

    void wakeUp();
    void introduce();
    void idle(float dt);
    void walk(float dt);
    void step(float distance);
    void standLooping();
    void playOnce(const char* animation);
    void beBeaten();
    void onAnimationEnd(int track);
    void onEvent(const std::string& name);
    void startVolley();
    void addDog();
    void addBat();
    template <class Kind>
    void summon(Kind* summoned, const engine::Vec2& at, typename Kind::STATUS fading, typename Kind::STATUS active);

    int type = 0;
    engine::SkeletonNode* skeleton = nullptr;
    DIR dir = DIR_LEFT;
    STATUS status = STATUS_WAIT;
    // Seconds standing toward the next attack; it starts close to due, so the first attack
    // comes a second into the fight.
    float attackTimer = 4;
    float walkTimer = 0;
    float walkTime = 1;
    // Seconds standing toward the next walk.
    float idleTimer = 0;
    float idleTime = 4;
    float walkSpeed = 200;
    engine::Vec2 leftPoint;
    engine::Vec2 rightPoint;
    // Her introduction is over, or was not needed.
    bool introDone = false;
    // Shots of the running volley already dropped.
    int shotCount = 0;
};

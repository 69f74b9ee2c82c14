#pragma once

#include "base/Vector.h"
#include "enemies/Enemy.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class EnemyBullet;

// The dark double of the hero, a boss drawn with the played cat's own skeleton. Once the hero
// comes near it leaves a translucent copy at home, calls down three stone blocks, jumps onto
// them and fights from there: every two seconds an aimed shot, a special shot or a move. A walk
// that reaches its left bound, or would go right, sends it home to rebuild its copy and jump up
// again. Beaten, it drops the hourglass card and fades away with its stones and its copy.
class N00Cat : public Enemy {
public:
    enum STATUS {
        // Off the screen, in its setup pose.
        STATUS_WAIT = 0,
        // Leaving its copy and calling its stones; the jump follows a second later.
        STATUS_START = 1,
        // Standing; once the fight has begun, deciding every two seconds.
        STATUS_STAND = 2,
        // A short walk to the left on the floor.
        STATUS_WALK = 3,
        // Jumping onto the lower stone, then the upper one.
        STATUS_JUMP_ON_STONE = 4,
        // Jumping down from the stones to the floor.
        STATUS_JUMP_ON_FLOOR = 5,
        STATUS_AIMED_SHOT = 6,
        STATUS_SPECIAL_SHOT = 7,
        // Gone home: its copy is rebuilt and the stones climbed again.
        STATUS_RETURN_HOME = 8,
        // Hurt; the cry gives way to what it was doing.
        STATUS_CRY = 9,
        // Fading out.
        STATUS_DEAD = 10,
    };
    enum DIR {
        DIR_RIGHT = 0,
        DIR_LEFT = 1,
    };

    // Null, with a log line, for a cat type without a skeleton.
    static N00Cat* create(int catType, float leftX, const engine::Vec2& home);
    virtual bool init(int catType, float leftX, const engine::Vec2& home);

    void move(float dt) override;
    void collision(engine::Node* cat) override;
    // 150 by 250 with the position at the middle of its foot.
    engine::Rect getBoundingBox() const override;

    void setStatus(STATUS value);
    void setDir(DIR value);
    STATUS getStatus() const { return status; }
    STATUS getPrevStatus() const { return prevStatus; }
    DIR getDir() const { return dir; }
    bool isBattleStarted() const { return battleStarted; }
    bool isOnStones() const { return onStones; }
    engine::SkeletonNode* getSkeleton() const { return skeleton; }
    engine::SkeletonNode* getShadow() const { return shadow; }
    const engine::Vector<engine::Sprite*>& getStones() const { return stones; }

    // Timer callbacks.
    void startJump(float dt);
    void createShadowCallBack(float dt);

    void addNormalBullet();
    void addSpecialBullet();

protected:
    N00Cat() = default;

    engine::Vec2 hpBarPosition() const override;
    float hpBarScaleX() const override;
    void becomeHurt() override { setStatus(STATUS_CRY); }
    void becomeDead() override { setStatus(STATUS_DEAD); }

private:
    void start();
    engine::Sprite* makeStone() const;
    void placeStone(engine::Sprite* stone, const engine::Vec2& at);
    void jumpOnStone();
    void jumpOnFloor();
    void createShadow();
    void destroyShadow();
    void fallMagicCard();
    void addDialog();
    void die();
    void cleanUpAfterDefeat();

    void wakeUp();
    void awaitHero();
    void decide(float dt);
    void walk(float dt);

    void play(const char* animation, bool loop);
    void playOnce(const char* animation);
    void onAnimationEnd(int track);
    void cried();
    void backHome();

    void faceHero();
    engine::Vec2 shotStart(const engine::Sprite* shot) const;
    // Out from its side toward the middle of the hero, two window widths in two seconds.
    void fireShot(EnemyBullet* shot, int tag, float pictureDegrees);
    engine::SkeletonNode* createSkeleton() const;

    engine::Vec2 home;
    int catType = 1;
    engine::SkeletonNode* skeleton = nullptr;
    DIR dir = DIR_RIGHT;
    STATUS status = STATUS_WAIT;
    float decideTimer = 3.0f;
    float walkTimer = 0;
    float leftX = 0;
    engine::Sprite* firstStone = nullptr;
    engine::Sprite* topStone = nullptr;
    bool battleStarted = false;
    bool onStones = false;
    engine::SkeletonNode* shadow = nullptr;
    STATUS prevStatus = STATUS_WAIT;
    engine::Vector<engine::Sprite*> stones;
    // The "fire2" now playing is the one that sends it home, not the one that builds its copy:
    // a short copy call would otherwise end as a homecoming and remove the new copy.
    bool goingHome = false;
};

#pragma once

#include "base/Rect.h"
#include "base/Vector.h"
#include "hero/MagicBullet.h"
#include "hero/MagicSpecialBullet.h"
#include "scene/Node.h"

namespace engine {
class PhysicsBody;
class ProgressTimer;
class SkeletonData;
class SkeletonNode;
class Sprite;
class TileMap;
}  // namespace engine

class Light;
class MapLayer;
class UILayer;

// The hero of a level, a child of the level's tile map. Its position is its bottom centre:
// the skeleton stands at the node's origin and every box of the hero reaches up from there.
class Cat : public engine::Node {
public:
    // Body states, played on skeleton track 0.
    enum STATUS {
        STATUS_STAND = 1,
        STATUS_WALK = 2,
        STATUS_RUN = 3,
        STATUS_RUN_HURT = 4,
        STATUS_RUN_FIRE = 5,
        STATUS_HURT = 6,
        STATUS_DEAD = 7,
    };
    // Arm states, played on skeleton track 1; spells are cast only while the arms are free.
    enum ATTACK_STATUS {
        ATTACK_FREE = 10,
        ATTACK_FIRE = 11,
        ATTACK_SPELL = 12,
    };
    enum DIR {
        DIR_RIGHT = 0,
        DIR_LEFT = 1,
    };

    static Cat* create(int catType, float speed, const engine::Vec2& birthPoint);
    // The node as the hero, or null: each enemy's touch test asks it of the same node every frame.
    static Cat* ofNode(engine::Node* node);
    virtual bool init(int catType, float speed, const engine::Vec2& birthPoint);

    const engine::Size& getContentSize() const override;
    engine::Rect getBoundingBox() const override;
    // The narrow box under the body that floors and bridges hold up.
    engine::Rect getFootBoundingBox() const;
    void update(float dt) override;

    void setStatus(STATUS value);
    STATUS getStatus() const { return status; }
    // The caller passes the body state it is about to set, before it sets it.
    void setAttackStatus(STATUS nextStatus, ATTACK_STATUS value);
    ATTACK_STATUS getAttackStatus() const { return attackStatus; }
    void setAttackStatusUpdate(float dt);
    void setDir(DIR value);
    DIR getDir() const { return dir; }
    engine::SkeletonNode* getCat() const { return cat; }

    bool isJump() const { return isJumping; }
    void setJump(bool jumping) { isJumping = jumping; }
    bool isAIR() const { return inAir; }
    // Entering the air may move the respawn point to the take-off.
    void setAIR(bool value);
    void jump();
    // The landing.
    void jumpCallback();
    bool isOnBridge() const { return onBridge; }
    void setOnBridge(bool value);
    void setBridgeRadian(float radian);
    bool isInDoor() const { return inDoor; }
    void setInDoor(bool value);
    float getSpeedH() const { return speedH; }
    // The frame time of the hero's last update.
    float getLastDelta() const { return lastDelta; }
    void setSpeedUp(float speed) { speedUp = speed; }
    void setSpeedDown(float speed) { speedDown = speed; }

    // Moves of the mechanisms that carry the hero; the tested ones refuse a blocked step.
    void catMoveRight(float distance);
    void catMoveLeft(float distance);
    void catMoveRight(float dt, float speed);
    void catMoveLeft(float dt, float speed);
    void catMoveUp(float distance);
    void catMoveDown(float distance);
    void catMoveRight_1(float dt, float speed);
    void catMoveLeft_1(float dt, float speed);

    int getHp() const { return hp; }
    // The only way damage reaches the hero.
    void setHp(int newHp);
    void addHpProgress();
    void changeHpProgress(float fromHp, float toHp);
    void setHpProgress(float value);
    // A hit spark on the tile map; the attacker's tag chooses its picture.
    void beatEffect(const engine::Vec2& at, engine::Node* attacker);
    // A life is lost and lives remain: the hero sinks out and comes back at the respawn point.
    void fallDown();
    void appear();
    // No life is left: the hero sinks out and the revive panel opens.
    void showReviveLayer();
    // The revive panel has added the bought lives.
    void reviveCat();
    void setImprisonTime(float seconds);
    void isImprison(float dt);
    float getImpisonTime() const { return imprisonTime; }

    engine::Node* getGuilder() const { return guilder; }

    void addNormalBullet(MagicBullet* bullet);
    // The node itself stays where it is.
    void removeNormalBulletFromVector(MagicBullet* bullet);
    void addSpecialBullet(MagicSpecialBullet* bullet);
    // The node itself stays where it is.
    void removeSpecialBulletFromVector(MagicSpecialBullet* bullet);
    void addLightTipUpdate(float dt);
    // Bullets and bolts end one frame before they would fly into a floor tile or a block.
    void collisionNormalBulletAndFloor(float dt);
    void collisionLightningBulletAndFloor(float dt);
    // Ends a normal bullet without an effect.
    void addSandEffect(engine::Node* bullet);
    // A stone at the hero's right side shields it from fire.
    bool isCatBesideStone() const;
    // The hourglass shadow, and the hero's return to it. hasShadow stays false when no shadow can be made.
    void createShadow();
    void destroyShadow();
    engine::SkeletonNode* getShadow() const { return shadow; }
    // The glider breaks once; until its break animation ends it still counts as present.
    void destroyGuilder();
    // Whether the box meets the glider's shield, the circle around the glider; false without one.
    bool isShieldTouchedBy(const engine::Rect& box) const;

    int lifeNum = 0;
    // While set, the hero's update and the level loop stand still.
    bool isFallingOut = false;
    // Set by a portal from the start of its transit to the last step; the hero does not walk meanwhile.
    bool inTransit = false;
    // The hero's bullets and the light's, in creation order.
    engine::Vector<MagicBullet*> normalBullets;
    // In creation order, the newest last.
    engine::Vector<MagicSpecialBullet*> specialBullets;
    // A child of the hero for the whole level.
    Light* light = nullptr;
    bool hasShadow = false;
    bool hasGuilder = false;
    engine::Node* guilder = nullptr;

protected:
    Cat() = default;

private:
    MapLayer* mapLayer() const;
    engine::TileMap* tileMap() const;
    UILayer* hud() const;

    bool createSkeleton();
    engine::SkeletonData* skeletonData() const;
    void onAnimationEnd(int track);

    void walkInDoor(MapLayer* layer, float dt);
    void walkOnBridge(MapLayer* layer, float dt);
    void walkOnGround(MapLayer* layer, engine::TileMap* map, float dt);
    void stepVertically(engine::TileMap* map, float dt);
    void trailLight(float step);

    void loseLife();
    void dropBridgeBody();
    void respawn();
    void openRevivePanel();
    void returnToRevivePos();
    void clearCooldowns();
    void releaseCages();
    engine::ProgressTimer* hpBar() const;
    bool isFlyingIntoFloor(const engine::Node* shot, float radian, float dt) const;
    void endShadow();
    void endGuilder();

    int hp = 0;
    int maxHp = 0;
    engine::Sprite* hpProgress = nullptr;
    int catType = 0;
    engine::SkeletonNode* cat = nullptr;
    STATUS status = STATUS_STAND;
    ATTACK_STATUS attackStatus = ATTACK_FREE;
    bool isJumping = false;
    bool inAir = false;
    bool onBridge = false;
    bool inDoor = false;
    DIR dir = DIR_RIGHT;
    float speedH = 0;
    float speedUp = 0;
    float speedDown = 0;
    engine::Vec2 revivePos;
    float bridgeRadian = 0;
    float lightDistance = 0;
    engine::PhysicsBody* bridgeBody = nullptr;
    float imprisonTime = 0;
    int maxJumpNum = 0;
    int jumpNum = 0;
    float lastDelta = 0;
    engine::Vector<engine::Sprite*> cages;
    engine::SkeletonNode* shadow = nullptr;
    bool isGuilderBroken = false;
};

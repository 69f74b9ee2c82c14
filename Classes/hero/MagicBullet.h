#pragma once

#include <string>

#include "base/Vector.h"
#include "nodes/Sprite.h"

class Enemy;

// The hero's bullet and the light's homing bullet, children of the level's tile map. Their
// size and hit box are fixed numbers: the pictures' own sizes play no part.
class MagicBullet : public engine::Sprite {
public:
    enum BULLET_TYPE {
        BULLET_HERO = 0,
        BULLET_LIGHT = 1,
    };

    static MagicBullet* create(BULLET_TYPE type, float radian);
    static MagicBullet* create(BULLET_TYPE type, const std::string& frameName);
    virtual bool init(BULLET_TYPE type, float radian);
    virtual bool init(BULLET_TYPE type, const std::string& frameName);

    const engine::Size& getContentSize() const override;
    // Centred on the position, in the parent's coordinates; rotation and scale leave it alone.
    engine::Rect getBoundingBox() const override;
    // Homing of the light's bullet, one fixed step a frame.
    void update(float dt) override;

    float getBulletLength() const;
    void setDamage(int value) { damage = value; }
    int getDamage() const { return damage; }
    float getRadian() const { return radian; }
    BULLET_TYPE getBulletType() const { return bulletType; }
    // Only compared with the level's enemies, never followed, so a target that is gone is harmless.
    void setLightBulletTargetEnemy(Enemy* enemy) { targetEnemy = enemy; }

protected:
    MagicBullet() = default;

private:
    bool isTargetInLevel(const engine::Vector<Enemy*>& enemies) const;
    Enemy* nearestEnemyToHero(const engine::Vector<Enemy*>& enemies, const engine::Node* hero) const;
    void stepToward(const Enemy* enemy);
    void fadeAway();

    BULLET_TYPE bulletType = BULLET_HERO;
    int damage = 0;
    float radian = 0;
    Enemy* targetEnemy = nullptr;
};

#pragma once

#include "base/Vector.h"
#include "enemies/Enemy.h"
#include "scene/Node.h"

namespace engine {
class PhysicsBody;
}  // namespace engine

// What the star, stone and lightning spells leave in the level, a child of its tile map.
class MagicSpecialBullet : public engine::Node {
public:
    enum TYPE {
        TYPE_STAR = 0,
        TYPE_STONE = 1,
        TYPE_LIGHTNING = 2,
    };
    enum STATUS {
        STATUS_FLICKED = 0,
        STATUS_RESTING = 1,
    };

    static MagicSpecialBullet* create(TYPE type);
    virtual bool init(TYPE type);

    const engine::Size& getContentSize() const override { return size; }
    // In the coordinates of the parent, the tile map.
    engine::Rect getBoundingBox() const override;
    // The star vortex's life.
    void update(float dt) override;

    TYPE getMagicBulletType() const { return type; }
    STATUS getStatus() const { return status; }
    void setStatus(STATUS value) { status = value; }
    int getDamage() const { return damage; }
    void setRadian(float value) { radian = value; }
    float getRadian() const { return radian; }
    // A stone that a fire column has set burning away; it burns only once.
    bool isBurnt() const { return burnt; }
    void setBurnt(bool value) { burnt = value; }

    // The vortex keeps the enemy until its end, when the enemy dies for its gold.
    void absorbEnemy(Enemy* enemy);
    // The pull on the swallowed enemies, one fixed step a frame.
    void absorb(float dt);
    void addStonePhysicsBody();
    void removeStonePhysicsBody();

protected:
    MagicSpecialBullet() = default;

private:
    bool addPicture(const char* frameName);
    const char* stoneFrame() const;
    bool initStar();
    bool initStone();
    void initLightning();
    void addStarDecoration();
    void endStar();

    int damage = 0;
    TYPE type = TYPE_STAR;
    STATUS status = STATUS_RESTING;
    engine::Size size;
    engine::Vector<Enemy*> absorbedEnemies;
    float radian = 0;
    engine::PhysicsBody* stoneBody = nullptr;
    float remainingLife = 0;
    bool burnt = false;
};

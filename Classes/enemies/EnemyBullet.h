#pragma once

#include <string>

#include "nodes/Sprite.h"

class Cat;
class MapLayer;

// An enemy shot, a child of the level's tile map held in the level's shot list; its tag is
// its kind.
class EnemyBullet : public engine::Sprite {
public:
    // Without a picture: only to knock the hero back.
    static EnemyBullet* create();
    // Showing the frame; null when there is no such frame.
    static EnemyBullet* create(const std::string& frameName);

    void setEnemyBulletDamage(int value) { damage = value; }
    int getEnemyBulletDamage() const { return damage; }
    void setRadian(float value) { radian = value; }
    float getRadian() const { return radian; }
    // Pushes the hero back toward the left unless something stands in the way, then the shot
    // leaves the level.
    void beat();

protected:
    EnemyBullet() = default;

    int damage = 0;
    float radian = 0;

private:
    static bool canKnockBack(MapLayer* level, Cat* cat);
};

#pragma once

#include "nodes/Sprite.h"

class Cat;
class MapLayer;

// An enemy shot, a child of the level's tile map held in the level's shot list; its tag is
// its kind.
class EnemyBullet : public engine::Sprite {
public:
    // Without a picture: only to knock the hero back.
    static EnemyBullet* create();

    int getEnemyBulletDamage() const { return damage; }
    // Pushes the hero back toward the left unless something stands in the way, then the shot
    // leaves the level.
    void beat();

protected:
    EnemyBullet() = default;

    int damage = 0;

private:
    static bool canKnockBack(MapLayer* level, Cat* cat);
};

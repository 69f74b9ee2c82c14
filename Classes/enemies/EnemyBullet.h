#pragma once

#include "nodes/Sprite.h"

class EnemyBullet : public engine::Sprite {
public:
    static EnemyBullet* create();

protected:
    EnemyBullet() = default;
};

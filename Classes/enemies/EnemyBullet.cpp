#include "enemies/EnemyBullet.h"

EnemyBullet* EnemyBullet::create() {
    auto* bullet = new EnemyBullet();
    if (bullet->init()) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return nullptr;
}

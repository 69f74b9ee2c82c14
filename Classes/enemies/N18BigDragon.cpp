#include "enemies/N18BigDragon.h"

#include <new>

N18BigDragon* N18BigDragon::create() {
    auto* boss = new (std::nothrow) N18BigDragon();
    if (boss != nullptr && boss->init()) {
        boss->autorelease();
        return boss;
    }
    delete boss;
    return nullptr;
}

void N18BigDragon::setStatus(int state) { status = state; }

void N18BigDragon::dead() { leaveLevel(); }

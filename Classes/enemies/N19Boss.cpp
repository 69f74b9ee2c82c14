#include "enemies/N19Boss.h"

#include <new>

N19Boss* N19Boss::create() {
    auto* boss = new (std::nothrow) N19Boss();
    if (boss != nullptr && boss->init()) {
        boss->autorelease();
        return boss;
    }
    delete boss;
    return nullptr;
}

void N19Boss::setStatus(int state) { status = state; }

void N19Boss::dead() { leaveLevel(); }

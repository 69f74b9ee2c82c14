#include "enemies/N08Stone.h"

#include <new>

N08Stone* N08Stone::create() {
    auto* boss = new (std::nothrow) N08Stone();
    if (boss != nullptr && boss->init()) {
        boss->autorelease();
        return boss;
    }
    delete boss;
    return nullptr;
}

void N08Stone::setStatus(int state) { status = state; }

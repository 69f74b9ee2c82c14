#include "mechanisms/Door.h"

#include <new>

Door* Door::create(int pairIndex, const engine::Vec2& left, const engine::Vec2& right) {
    auto* door = new (std::nothrow) Door();
    if (door != nullptr && door->init(pairIndex, left, right)) {
        door->autorelease();
        return door;
    }
    delete door;
    return nullptr;
}

bool Door::init(int pairIndex, const engine::Vec2&, const engine::Vec2&) {
    if (!Node::init()) {
        return false;
    }
    index = pairIndex;
    return true;
}

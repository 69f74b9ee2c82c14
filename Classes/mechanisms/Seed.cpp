#include "mechanisms/Seed.h"

#include <new>

Seed* Seed::create() {
    auto* seed = new (std::nothrow) Seed();
    if (seed != nullptr && seed->init()) {
        seed->autorelease();
        return seed;
    }
    delete seed;
    return nullptr;
}

bool Seed::init() { return Node::init(); }

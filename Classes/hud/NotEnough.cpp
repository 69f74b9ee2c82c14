#include "hud/NotEnough.h"

#include <new>

NotEnough* NotEnough::create(int kind) {
    auto* popup = new (std::nothrow) NotEnough();
    if (popup != nullptr && popup->init(kind)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool NotEnough::init(int currency) {
    if (!Node::init()) {
        return false;
    }
    kind = currency;
    return true;
}

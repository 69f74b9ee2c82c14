#include "mechanisms/Thorn.h"

#include <new>

Thorn* Thorn::create(engine::ValueVector& objects, engine::TileLayer* thorn, MapLayer* level) {
    auto* ceiling = new (std::nothrow) Thorn();
    if (ceiling != nullptr && ceiling->init(objects, thorn, level)) {
        ceiling->autorelease();
        return ceiling;
    }
    delete ceiling;
    return nullptr;
}

bool Thorn::init(engine::ValueVector&, engine::TileLayer*, MapLayer*) { return Node::init(); }

#include "worldmap/CardLayer.h"

#include <new>

CardLayer* CardLayer::create(int mode) {
    auto* layer = new (std::nothrow) CardLayer();
    if (layer != nullptr && layer->init(mode)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CardLayer::init(int bookMode) {
    if (!Layer::init()) {
        return false;
    }
    mode = bookMode;
    return true;
}

#include "hero/MagicTouchLayer.h"

#include <new>

MagicTouchLayer* MagicTouchLayer::create() {
    auto* layer = new (std::nothrow) MagicTouchLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MagicTouchLayer::init() { return Layer::init(); }

#include "hud/WaitLayer.h"

#include <new>

WaitLayer* WaitLayer::create() {
    auto* layer = new (std::nothrow) WaitLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool WaitLayer::init() { return Layer::init(); }

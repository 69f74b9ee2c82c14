#include "hud/LightTipLayer.h"

#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "scene/Director.h"

using namespace engine;

LightTipLayer* LightTipLayer::create() {
    auto* layer = new LightTipLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LightTipLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // The list is modal: nothing below it hears a touch while it is open.
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->setSwallowTouches(true);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

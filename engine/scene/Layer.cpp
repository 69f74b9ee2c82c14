/*
 * Sets up a window-sized node whose touch handlers do nothing until overridden, with
 * onTouchBegan() answering false.
 */
#include "scene/Layer.h"

#include "scene/Director.h"

namespace engine {

Layer::Layer() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Despite the middle anchor, a layer at (0, 0) has its bottom-left corner there.
    setIgnoreAnchorPointForPosition(true);
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }

void Layer::onTouchMoved(Touch*, Event*) {}

void Layer::onTouchEnded(Touch*, Event*) {}

void Layer::onTouchCancelled(Touch*, Event*) {}

}  // namespace engine

#include "hud/ReviveLayer.h"

#include <new>

#include "actions/EaseBackOut.h"
#include "actions/MoveBy.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr float kMoveInSeconds = 0.3f;

}  // namespace

ReviveLayer* ReviveLayer::create(int type) {
    auto* layer = new (std::nothrow) ReviveLayer();
    if (layer != nullptr && layer->init(type)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ReviveLayer::init(int) {
    if (!Layer::init()) {
        return false;
    }
    _panelHolder = Node::create();
    _panelHolder->setPosition(0, Director::getInstance()->getWinSize().height);
    addChild(_panelHolder);
    return true;
}

void ReviveLayer::moveIn() {
    const float height = Director::getInstance()->getWinSize().height;
    _panelHolder->runAction(EaseBackOut::create(MoveBy::create(kMoveInSeconds, Vec2(0, -height))));
}

#include "hud/TipLayer.h"

#include <new>

#include "actions/EaseBackOut.h"
#include "actions/MoveBy.h"
#include "core/Global.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr int kSparedTag = 1000;
constexpr float kMoveInSeconds = 0.3f;

}  // namespace

TipLayer* TipLayer::create(int kind, Node* owner, int first, int second, int third) {
    auto* layer = new (std::nothrow) TipLayer();
    if (layer != nullptr && layer->init(kind, owner, first, second, third)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TipLayer::init(int, Node*, int, int, int) {
    if (!Layer::init()) {
        return false;
    }
    _panelHolder = Node::create();
    _panelHolder->setPosition(0, Director::getInstance()->getWinSize().height);
    addChild(_panelHolder);
    return true;
}

void TipLayer::pause() {
    Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    for (size_t index = 0; index < parent->getChildrenCount(); ++index) {
        Node* child = parent->getChildren().at(index);
        if (child != this && child->getTag() != kSparedTag) {
            Global::pause(child);
        }
    }
}

void TipLayer::moveIn() {
    const float height = Director::getInstance()->getWinSize().height;
    _panelHolder->runAction(EaseBackOut::create(MoveBy::create(kMoveInSeconds, Vec2(0, -height))));
}

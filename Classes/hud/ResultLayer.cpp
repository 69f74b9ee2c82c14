#include "hud/ResultLayer.h"

#include <new>

#include "actions/EaseBackOut.h"
#include "actions/MoveTo.h"
#include "core/Global.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr int kPauseListenerPriority = -5;
constexpr float kTitleDropSeconds = 0.5f;
// The title's resting height, as a share of the window's.
constexpr float kTitleRestShare = 0.8f;

}  // namespace

ResultLayer* ResultLayer::create(int mapId, int levelId, int playSeconds, int bestSeconds, int balls) {
    auto* layer = new (std::nothrow) ResultLayer();
    if (layer != nullptr && layer->init(mapId, levelId, playSeconds, bestSeconds, balls)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ResultLayer::init(int, int, int playSeconds, int bestSeconds, int balls) {
    if (!Layer::init()) {
        return false;
    }
    _playSeconds = playSeconds;
    _bestSeconds = bestSeconds;
    _balls = balls;
    const Size window = Director::getInstance()->getWinSize();
    _title = Node::create();
    _title->setPosition(window.width / 2, window.height * 2);
    addChild(_title);
    return true;
}

void ResultLayer::onEnter() {
    Layer::onEnter();
    forEachOtherLayer(&Global::pause);
}

void ResultLayer::onExit() {
    forEachOtherLayer(&Global::resume);
    Layer::onExit();
}

void ResultLayer::forEachOtherLayer(void (*apply)(Node*)) {
    Node* scene = getParent();
    if (scene == nullptr) {
        return;
    }
    for (Node* layer : scene->getChildren()) {
        if (layer != this) {
            apply(layer);
        }
    }
}

void ResultLayer::moveIn() {
    const Size window = Director::getInstance()->getWinSize();
    _title->runAction(EaseBackOut::create(
        MoveTo::create(kTitleDropSeconds, Vec2(window.width / 2, window.height * kTitleRestShare))));
}

void ResultLayer::pauseGame() {
    if (_pauseListener != nullptr) {
        return;
    }
    _pauseListener = TouchListener::create();
    _pauseListener->setSwallowTouches(true);
    _pauseListener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_pauseListener,
                                                                                     kPauseListenerPriority);
}

#include "hud/ResultLayer.h"

#include <new>

#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr int kPauseListenerPriority = -5;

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

bool ResultLayer::init(int, int, int, int, int) { return Layer::init(); }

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

#include "hud/StrategyLayer.h"

#include <cstdio>
#include <new>

#include "data/ServerAddress.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "scene/Director.h"
#include "ui/VideoPlayer.h"

using namespace engine;

namespace {

constexpr int kPauseListenerPriority = -5;
const char* const kVideoFolder = "HollavanServer/strategy/";
const char* const kVideoFileFormat = "%d-%d.mp4";

}  // namespace

StrategyLayer* StrategyLayer::create(int mode, int mapId, int levelId) {
    auto* layer = new (std::nothrow) StrategyLayer();
    if (layer != nullptr && layer->init(mode, mapId, levelId)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StrategyLayer::init(int mode, int mapId, int levelId) {
    if (!Layer::init()) {
        return false;
    }
    _mapId = mapId;
    _levelId = levelId;
    if (mode == kVideoMode) {
        _videoPlayer = VideoPlayer::create();
        if (_videoPlayer == nullptr) {
            return false;
        }
        _videoPlayer->setVisible(false);
        addChild(_videoPlayer);
    }
    return true;
}

void StrategyLayer::pauseGame() {
    if (_pauseListener != nullptr) {
        return;
    }
    _pauseListener = TouchListener::create();
    _pauseListener->setSwallowTouches(true);
    _pauseListener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_pauseListener,
                                                                                     kPauseListenerPriority);
}

void StrategyLayer::showVideo() {
    if (_videoPlayer == nullptr) {
        return;
    }
    char fileName[64];
    std::snprintf(fileName, sizeof(fileName), kVideoFileFormat, _mapId, _levelId);
    _videoPlayer->setVisible(true);
    _videoPlayer->setURL(ServerAddress::url(std::string(kVideoFolder) + fileName));
    _videoPlayer->play();
}

void StrategyLayer::moveIn() { setPosition(engine::Vec2::ZERO); }

#include "menus/ProducerLayer.h"

#include <new>

#include "base/Vec2.h"
#include "core/Global.h"
#include "menus/MusicLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

using namespace engine;

namespace {

const char* const kCloseFrame = "u3010.png";
const char* const kClosePressedFrame = "u3009.png";
const Vec2 kClosePosition(103, 1426.5f);
const char* const kButtonSound = "sound/s024.mp3";

void enableSettingsPanel(bool enabled) {
    Scene* running = Director::getInstance()->getRunningScene();
    auto* panel =
        running != nullptr ? dynamic_cast<MusicLayer*>(running->getChildByTag(MusicLayer::TAG_IN_MENU)) : nullptr;
    if (panel != nullptr) {
        panel->setMenuEnable(enabled);
    }
}

}  // namespace

ProducerLayer* ProducerLayer::create() {
    auto* layer = new (std::nothrow) ProducerLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ProducerLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addCloseButton();
    return true;
}

void ProducerLayer::onEnter() {
    Layer::onEnter();
    enableSettingsPanel(false);
}

void ProducerLayer::onExit() {
    Layer::onExit();
    enableSettingsPanel(true);
}

void ProducerLayer::addCloseButton() {
    MenuItemImage* close = MenuItemImage::createWithSpriteFrameNames(kCloseFrame, kClosePressedFrame, [this](Ref*) {
        Global::playEffect(kButtonSound);
        removeFromParent();
    });
    if (close == nullptr) {
        return;
    }
    close->setPosition(kClosePosition);
    Menu* closeMenu = Menu::create(close);
    closeMenu->setPosition(Vec2::ZERO);
    addChild(closeMenu);
}

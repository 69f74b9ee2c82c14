#include "worldmap/CardBookLayer.h"

#include <new>

#include "core/Global.h"
#include "core/RingBackdrop.h"
#include "menus/StartScene.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "worldmap/CardLayer.h"

using namespace engine;

namespace {

const char* const kCloseFrame = "u3010.png";
const char* const kClosePressedFrame = "u3009.png";
const Vec2 kClosePosition(103, 1426.5f);
const char* const kButtonSound = "sound/s024.mp3";

void enableMenu(bool enabled) {
    if (auto* menu = dynamic_cast<StartScene*>(Director::getInstance()->getRunningScene())) {
        menu->setMenuEnable(enabled);
    }
}

}  // namespace

CardBookLayer* CardBookLayer::create() {
    auto* layer = new (std::nothrow) CardBookLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CardBookLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addHaloBackGround();
    addBook();
    addCloseButton();
    return true;
}

void CardBookLayer::onEnter() {
    Layer::onEnter();
    enableMenu(false);
}

void CardBookLayer::onExit() {
    Layer::onExit();
    enableMenu(true);
}

void CardBookLayer::addHaloBackGround() { RingBackdrop::addTo(this); }

void CardBookLayer::addBook() {
    if (CardLayer* book = CardLayer::create(CardLayer::kOpenOnCards)) {
        addChild(book);
    }
}

void CardBookLayer::addCloseButton() {
    MenuItemImage* close = MenuItemImage::createWithSpriteFrameNames(kCloseFrame, kClosePressedFrame, [this](Ref*) {
        Global::playEffect(kButtonSound);
        removeFromParent();
    });
    if (!close) {
        return;
    }
    close->setPosition(kClosePosition);
    Menu* menu = Menu::create(close);
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
}

#include "hud/ShowCardLayer.h"

#include <new>

#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/MagicCard.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

using namespace engine;

namespace {

const char* const kCloseFrame = "u0052.png";
const char* const kClosePressedFrame = "u0053.png";
const char* const kButtonSound = "sound/s024.mp3";
// From the window's top right corner to the close button's.
const Vec2 kCloseInset(20, 20);

}  // namespace

ShowCardLayer* ShowCardLayer::create(const std::string& picture, int id, Node* cardOwner) {
    auto* layer = new (std::nothrow) ShowCardLayer();
    if (layer != nullptr && layer->init(picture, id, cardOwner)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Without its picture or its close button the page could only lock the level.
bool ShowCardLayer::init(const std::string& picture, int id, Node* cardOwner) {
    if (!Layer::init()) {
        return false;
    }
    Sprite* page = Sprite::create(picture);
    MenuItemImage* close = MenuItemImage::createWithSpriteFrameNames(kCloseFrame, kClosePressedFrame,
                                                                     [this](Ref* sender) { closeCallback(sender); });
    if (!page || !close) {
        return false;
    }
    const Size window = Director::getInstance()->getWinSize();
    page->setPosition(window.width / 2, window.height / 2);
    addChild(page);
    const Size button = close->getContentSize();
    close->setPosition(window.width / 2 - button.width / 2 - kCloseInset.x,
                       window.height / 2 - button.height / 2 - kCloseInset.y);
    addChild(Menu::create(close));
    textId = id;
    owner = cardOwner;
    if (owner) {
        owner->retain();
    }
    return true;
}

ShowCardLayer::~ShowCardLayer() {
    if (owner) {
        owner->release();
    }
}

void ShowCardLayer::onEnter() {
    Layer::onEnter();
    forOtherLayers(&Global::pause);
}

void ShowCardLayer::onExit() {
    forOtherLayers(&Global::resume);
    Layer::onExit();
}

template <class Change>
void ShowCardLayer::forOtherLayers(Change change) {
    Node* parent = getParent();
    if (!parent) {
        return;
    }
    for (Node* child : parent->getChildren()) {
        if (child != this) {
            change(child);
        }
    }
}

void ShowCardLayer::closeCallback(Ref*) {
    Global::playEffect(kButtonSound);
    if (auto* card = dynamic_cast<MagicCard*>(owner)) {
        card->putToBook();
    }
    removeFromParent();
}

/*
 * Shows one picture on an open book made of two mirrored halves, over the running scene, until its
 * close button is touched. build lays the nodes out; onEnter then installs the touch listener and
 * pauses the level and the HUD, and onExit undoes both. A touch on the button drops the listener,
 * hands the source node back and removes the view, in that order. The source is retained from
 * build to the destructor, so it outlives the hand-over.
 */
#include "hud/ShowCardLayer.h"

#include <new>

#include "core/Global.h"
#include "hero/MagicCard.h"
#include "hud/DialogLabel.h"
#include "hud/PanelParts.h"
#include "hud/UILayer.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "mechanisms/Diary.h"
#include "nodes/Sprite.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kBookImage = "magicBook/u1001.png";
const char* const kCloseFrame = "u0052.png";
const char* const kClosePressedFrame = "u0053.png";
constexpr float kCloseScale = 1.5f;
const char* const kButtonSound = "sound/s024.mp3";
// A priority below zero is served before the listeners tied to the scene graph, so the view gets a
// touch ahead of the menus.
constexpr int kListenerPriority = -2;
constexpr int kGuideSpeaker = 1;
constexpr int kHelpPanelZOrder = 15;

}  // namespace

ShowCardLayer* ShowCardLayer::create(const std::string& image, Node* source) {
    auto* layer = new (std::nothrow) ShowCardLayer();
    if (layer != nullptr && layer->init(image, source)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ShowCardLayer* ShowCardLayer::create(const std::string& image, int textId, Node* source) {
    auto* layer = new (std::nothrow) ShowCardLayer();
    if (layer != nullptr && layer->init(image, textId, source)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Both forms meet in build; kNoText, -1, asks for the centred book without a help panel.
bool ShowCardLayer::init(const std::string& image, Node* source) { return build(image, kNoText, source); }

bool ShowCardLayer::init(const std::string& image, int id, Node* source) { return build(image, id, source); }

// Without its item or its close button the view could only lock the level; a missing book
// picture leaves the item on the dimmer.
bool ShowCardLayer::build(const std::string& image, int id, Node* source) {
    if (!Layer::init()) {
        return false;
    }
    Sprite* item = Sprite::create(image);
    closeButton = Sprite::createWithSpriteFrameName(kCloseFrame);
    if (!item || !closeButton) {
        return false;
    }
    Sprite* left = bookHalf();
    Sprite* right = bookHalf();
    sourceNode = source;
    if (sourceNode) {
        // Taken after the last failing return and released in the destructor. A null source is
        // allowed and leaves nothing to hand back.
        sourceNode->retain();
    }
    textId = id;
    const Size window = Director::getInstance()->getWinSize();
    PanelParts::addDimmer(this);
    const Size half = left->getContentSize();
    // With a text the book's upper edge touches the window's: for a window 1000 high and a half
    // 600 high, y is 700 and the book covers 400 to 1000.
    const float y = textId == kNoText ? window.height / 2 : window.height - half.height / 2;
    // Each half is moved out by half its own width, so the two meet on the window's middle line.
    left->setPosition(window.width / 2 - half.width / 2, y);
    addChild(left);
    right->setFlippedX(true);
    right->setPosition(window.width / 2 + half.width / 2, y);
    addChild(right);
    item->setPosition(window.width / 2, y);
    addChild(item);
    if (textId != kNoText) {
        addHelpPanel();
    }
    closeButton->setAnchorPoint(Vec2(1, 1));
    // The button's upper right corner lies on the book's upper right corner, and its scale makes
    // it grow inwards from there.
    closeButton->setPosition(right->getPosition() + Vec2(half.width / 2, half.height / 2));
    closeButton->setScale(kCloseScale);
    addChild(closeButton);
    return true;
}

// An empty sprite replaces a missing picture, so build can lay out both halves without checking
// for null.
Sprite* ShowCardLayer::bookHalf() {
    Sprite* half = Sprite::create(kBookImage);
    return half ? half : Sprite::create();
}

void ShowCardLayer::addHelpPanel() {
    Scene* running = Director::getInstance()->getRunningScene();
    DialogLabel* help =
        running ? DialogLabel::create(static_cast<DialogLabel::SPEAK_TYPE>(kGuideSpeaker), textId, false) : nullptr;
    if (!help) {
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    help->setPosition(window.width / 2, help->getContentSize().height / 2);
    // The help panel is a child of the running scene, not of this view, so removing the view does
    // not by itself take it along.
    running->addChild(help, kHelpPanelZOrder);
}

void ShowCardLayer::addTouchListener() {
    if (touchListener) {
        return;
    }
    touchListener = TouchListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    // The view keeps its own reference, because removeTouchListener needs the pointer later.
    touchListener->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, kListenerPriority);
}

// May be called twice: a closing touch calls it first, and the onExit that follows from
// removeFromParent finds the pointer null.
void ShowCardLayer::removeTouchListener() {
    if (!touchListener) {
        return;
    }
    Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    touchListener->release();
    touchListener = nullptr;
}

ShowCardLayer::~ShowCardLayer() {
    if (sourceNode) {
        sourceNode->release();
    }
}

bool ShowCardLayer::onTouchBegan(Touch* touch, Event*) {
    // The bounding box is in the parent's space and includes the button's scale, so the touch is
    // converted to that space first.
    const Vec2 at = closeButton->getParent()->convertToNodeSpace(touch->getLocation());
    if (!closeButton->getBoundingBox().containsPoint(at)) {
        // Returning true claims the touch, and as the listener swallows, nothing behind the view
        // sees it.
        return true;
    }
    closeButton->setSpriteFrame(kClosePressedFrame);
    Global::playEffect(kButtonSound);
    // The listener goes before the item is handed back, so it is handed back once.
    removeTouchListener();
    handBack();
    // This may delete the view, so no member is used after it.
    removeFromParent();
    return true;
}

// The source's real type decides the call. Null or any other kind of node matches neither cast,
// and the view just closes.
void ShowCardLayer::handBack() {
    if (auto* diary = dynamic_cast<Diary*>(sourceNode)) {
        diary->writeToBook();
    } else if (auto* card = dynamic_cast<MagicCard*>(sourceNode)) {
        card->putToBook();
    }
}

// The listener has a fixed priority, not the view's place in the tree, so it is there exactly
// while the view is in the scene.
void ShowCardLayer::onEnter() {
    Layer::onEnter();
    addTouchListener();
    if (auto* level = PanelParts::runningChild<MapLayer>(GameScene::TAG_MAP)) {
        Global::pause(level);
    }
    if (auto* hud = PanelParts::runningChild<UILayer>(GameScene::TAG_UI)) {
        Global::pause(hud);
    }
}

void ShowCardLayer::onExit() {
    Layer::onExit();
    // Needed when the view leaves without a closing touch, for example with its scene; a
    // fixed-priority listener is not removed along with a node.
    removeTouchListener();
    if (auto* level = PanelParts::runningChild<MapLayer>(GameScene::TAG_MAP)) {
        Global::resume(level);
    }
    if (auto* hud = PanelParts::runningChild<UILayer>(GameScene::TAG_UI)) {
        Global::resume(hud);
    }
}

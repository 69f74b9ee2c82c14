/*
 * Puts a panel and a line of text at the centre of the screen and animates a row of dots after the
 * text. init lays the fixed parts, claims the touches and starts a repeating timer; from then on
 * pointUpdate alone changes the picture, rebuilding the row from dotCounter at each tick. The dots
 * vector mirrors the dot labels added to the layer, so the two have to change together.
 */
#include "hud/WaitLayer.h"

#include <new>

#include "base/Color3B.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "scene/Director.h"

using namespace engine;

namespace {

const char* const kPanelFrame = "u3047.png";
const Size kPanelSize(400, 200);
const char* const kText = "请稍候";
const char* const kTextFont = "Arial";
constexpr float kFontSize = 55;
constexpr float kTextShiftX = -67;
const char* const kDot = ".";
const char* const kDotFont = "Menlo";
const Color3B kDotColor(166, 166, 166);
// The dots start right of the shifted text at offsets 45, 85, 125 and 165, so the last still falls
// within the panel's half width of 200.
constexpr float kFirstDotX = 45;
constexpr float kDotGap = 40;
// The row runs from none to four dots, then starts again.
constexpr int kDotCycle = 5;
constexpr float kDotSeconds = 0.5f;

}  // namespace

WaitLayer* WaitLayer::create() {
    auto* layer = new (std::nothrow) WaitLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool WaitLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addPanel();
    swallowTouches();
    // Starting at 1 makes the first tick show a dot; 0 would leave the row empty for one tick
    // more.
    dotCounter = 1;
    schedule(&WaitLayer::pointUpdate, kDotSeconds);
    return true;
}

void WaitLayer::addPanel() {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName(kPanelFrame)) {
        panel->setContentSize(kPanelSize);
        panel->setPosition(visible.width / 2, visible.height / 2);
        addChild(panel);
    }
    Label* text = Label::createWithSystemFont(kText, kTextFont, kFontSize);
    text->setPosition(visible.width / 2 + kTextShiftX, visible.height / 2);
    addChild(text);
}

void WaitLayer::swallowTouches() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool WaitLayer::onTouchBegan(Touch*, Event*) { return true; }

void WaitLayer::onTouchMoved(Touch*, Event*) {}

void WaitLayer::onTouchEnded(Touch*, Event*) {}

void WaitLayer::pointUpdate(float) {
    // The counter only grows and the remainder picks the row: 4 gives four dots, 5 gives none, 6
    // gives one.
    const int count = dotCounter % kDotCycle;
    while (!dots.empty()) {
        // The label has to leave the layer as well as the vector, or old dots would stay on screen
        // under the new row.
        dots.back()->removeFromParent();
        dots.erase(dots.size() - 1);
    }
    const Size window = Director::getInstance()->getWinSize();
    for (int i = 0; i < count; ++i) {
        Label* dot = Label::createWithSystemFont(kDot, kDotFont, kFontSize);
        dot->setColor(kDotColor);
        dot->setPosition(window.width / 2 + kFirstDotX + kDotGap * i, window.height / 2);
        addChild(dot);
        dots.pushBack(dot);
    }
    ++dotCounter;
}

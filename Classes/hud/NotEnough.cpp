/*
 * Shows a small popup that reports a shortage of one currency and closes on a tap. init() lays out
 * panel, icon and text around the node's own origin, so placing the node places the popup's
 * centre. The touch listener passes touches to onTouchBegan(), which starts the closing animation
 * once, and callback() removes the node when that has run.
 */
#include "hud/NotEnough.h"

#include <new>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"

using namespace engine;

namespace {

const char* const kPanelFrame = "u3047.png";
const Size kPanelSize(500, 250);
// By kind, from 1: gold, diamonds, cards, balls.
const char* const kIcons[] = {"u3008.png", "u3007.png", "u3005.png", "u3006.png"};
constexpr int kKinds = sizeof kIcons / sizeof kIcons[0];
const char* const kText = "不足!";
const char* const kFont = "fonts/JDJYX.TTF";
constexpr float kFontSize = 65;
// Icon and text stand this far left and right of the centre.
constexpr float kHalfGap = 5;
constexpr float kCloseSeconds = 0.2f;
constexpr float kCloseScale = 0.05f;

}  // namespace

NotEnough* NotEnough::create(int kind) {
    auto* popup = new (std::nothrow) NotEnough();
    if (popup != nullptr && popup->init(kind)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

// Without its panel the popup could never be tapped away, so a bare node of the panel's size
// takes its place.
bool NotEnough::init(int currency) {
    if (!Node::init()) {
        return false;
    }
    kind = currency;
    panel = NineSliceSprite::createWithSpriteFrameName(kPanelFrame);
    if (!panel) {
        panel = Node::create();
        // Centres the bare node on the popup's origin, so the box that onTouchBegan() tests lies
        // around icon and text.
        panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    panel->setContentSize(kPanelSize);
    addChild(panel);
    // Kind 1 takes index 0 and kind 4 index 3. Any other kind, like a missing frame, leaves the
    // text without an icon.
    Sprite* icon = kind >= 1 && kind <= kKinds ? Sprite::createWithSpriteFrameName(kIcons[kind - 1]) : nullptr;
    if (icon) {
        icon->setAnchorPoint(Vec2(1, 0.5f));
        icon->setPosition(-kHalfGap, 0);
        addChild(icon);
    }
    Label* text = Label::createWithTTF(kText, kFont, kFontSize);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(kHalfGap, 0);
    addChild(text);
    swallowTouches();
    return true;
}

void NotEnough::swallowTouches() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool NotEnough::onTouchBegan(Touch* touch, Event*) {
    Rect box = panel->getBoundingBox();
    // The box is in the popup's space and the touch in world space. With the popup at (1000, 700),
    // a corner at (-250, -125) moves to (750, 575). The size is kept as it is, which holds while
    // the popup is unscaled.
    box.origin = convertToWorldSpace(box.origin);
    if (box.containsPoint(touch->getLocation()) && !closing) {
        closing = true;
        // The flag is set before this starts, so a second tap within the 0.2 seconds cannot run
        // another sequence.
        runAction(
            Sequence::create(Spawn::create(ScaleTo::create(kCloseSeconds, kCloseScale), FadeOut::create(kCloseSeconds)),
                             CallFunc::create([this] { callback(); })));
    }
    // Claimed outside the panel and during closing too, so nothing below reacts.
    return true;
}

void NotEnough::onTouchMoved(Touch*, Event*) {}

void NotEnough::onTouchEnded(Touch*, Event*) {}

void NotEnough::callback() { removeFromParent(); }

/*
 * Shows a notice whose panel, picture and buttons hang in one holder node, so a single action
 * slides them all while the dimmer stays put. The kind chooses the picture and whether a cancel
 * button joins the sure button. After create, the caller adds the layer to a parent and starts the
 * slide with moveIn; a button press leads to moveOut, or for kind 1's sure button to the end of
 * the game. Pausing and resuming both go through the parent's children, so they have no effect
 * without a parent.
 */
#include "hud/TipLayer.h"

#include <new>

#include "actions/CallFunc.h"
#include "actions/EaseBackIn.h"
#include "actions/EaseBackOut.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "core/Global.h"
#include "core/MyButton.h"
#include "hud/PanelParts.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Menu.h"

using namespace engine;

namespace {

constexpr int kSparedTag = 1000;
constexpr float kSlideSeconds = 0.3f;
const char* const kPanelFrame = "lifebg.png";
const Size kPanelSize(816, 676);
constexpr float kPictureRise = 70;
constexpr float kButtonsY = 510;
constexpr float kButtonPadding = 70;
const char* const kSureFrame = "surebtn.png";
const char* const kCancelFrame = "cancelbtn.png";
const char* const kButtonSound = "sound/s024.mp3";

constexpr int kExitKind = 1;
// By kind, from 1: the picture that carries the message.
const char* const kPictures[] = {"exitgame.png", "exitgame02.png", "exitgame01.png", "exitgame03.png"};
// Taken from the table, so another picture widens the range that init accepts.
constexpr int kKinds = sizeof kPictures / sizeof kPictures[0];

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

// A notice of an unknown kind, or without its buttons, could never be closed and would freeze
// the scene for good.
bool TipLayer::init(int noticeKind, Node*, int, int, int) {
    // The range check must come before the table lookup below: kind 0 would read index -1, and
    // kind 5 index 4, one past the last picture.
    if (!Layer::init() || noticeKind < 1 || noticeKind > kKinds) {
        return false;
    }
    kind = noticeKind;
    PanelParts::addDimmer(this);
    panelHolder = Node::create();
    // Children are placed at their resting positions and the holder starts one window height
    // higher: at height 1080 it goes from 1080 to 0 when it slides in.
    panelHolder->setPosition(0, Director::getInstance()->getWinSize().height);
    addChild(panelHolder);
    addPanel(kPictures[kind - 1]);
    return addButtons();
}

void TipLayer::addPanel(const char* pictureFrame) {
    const Size window = Director::getInstance()->getWinSize();
    if (NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName(kPanelFrame)) {
        panel->setContentSize(kPanelSize);
        panel->setPosition(window.width / 2, window.height / 2);
        panelHolder->addChild(panel);
    }
    if (Sprite* picture = Sprite::createWithSpriteFrameName(pictureFrame)) {
        picture->setPosition(window.width / 2, window.height / 2 + kPictureRise);
        panelHolder->addChild(picture);
    }
}

bool TipLayer::addButtons() {
    MyButton* sure = MyButton::create(kSureFrame);
    if (!sure) {
        return false;
    }
    sure->setCallback([this](Ref* sender) { yesCallback(sender); });
    Vector<MenuItem*> buttons{sure};
    if (kind == kExitKind) {
        MyButton* cancel = MyButton::create(kCancelFrame);
        if (!cancel) {
            return false;
        }
        cancel->setCallback([this](Ref* sender) { noCallback(sender); });
        buttons.pushBack(cancel);
    }
    Menu* menu = Menu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(kButtonPadding);
    menu->setPosition(Director::getInstance()->getWinSize().width / 2, kButtonsY);
    panelHolder->addChild(menu);
    return true;
}

// The notice is itself among the parent's children, so it must carry the spared tag or it would be
// paused along with the rest.
template <class Change>
void TipLayer::forOtherChildren(Change change) {
    Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    for (size_t index = 0; index < parent->getChildrenCount(); ++index) {
        Node* child = parent->getChildren().at(index);
        if (child->getTag() != kSparedTag) {
            change(child);
        }
    }
}

void TipLayer::pause() { forOtherChildren(&Global::pause); }

void TipLayer::onExit() {
    Layer::onExit();
    forOtherChildren(&Global::resume);
}

void TipLayer::moveIn() {
    const float height = Director::getInstance()->getWinSize().height;
    // This move is relative, so a second call would carry the panel another window height down;
    // moveOut uses a fixed target instead.
    panelHolder->runAction(EaseBackOut::create(MoveBy::create(kSlideSeconds, Vec2(0, -height))));
}

void TipLayer::moveOut() {
    // Taps during the slide must not start a second one, which would remove the layer twice.
    PanelParts::disableMenus(panelHolder);
    const float height = Director::getInstance()->getWinSize().height;
    panelHolder->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(kSlideSeconds, Vec2(0, height))),
                                            CallFunc::create([this] { removeFromParent(); })));
}

void TipLayer::yesCallback(Ref*) {
    Global::playEffect(kButtonSound);
    if (kind == kExitKind) {
        Director::getInstance()->end();
        return;
    }
    moveOut();
}

void TipLayer::noCallback(Ref*) {
    Global::playEffect(kButtonSound);
    moveOut();
}

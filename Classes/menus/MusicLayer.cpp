/*
 * A settings panel with switches for music and effects and buttons for the credits and the exit
 * notice. The settings themselves live in UserInfo: the switches are set from it once, and each
 * tap then flips both the picture and the stored value. The layer takes the touches its menu
 * leaves over, and any such touch shrinks the panel away and removes it. While the layer is in a
 * running scene the start menu is disabled, and leaving the scene enables it again.
 */
#include "menus/MusicLayer.h"

#include <new>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "audio/AudioEngine.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "core/Global.h"
#include "core/MyButton.h"
#include "core/UserInfo.h"
#include "hud/PanelParts.h"
#include "hud/TipLayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "menus/ProducerLayer.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "ui/MenuItemToggle.h"

using namespace engine;

namespace {

const char* const kButtonSound = "sound/s024.mp3";
const char* const kMenuMusic = "bgm/bgm0.mp3";

const char* const kPanelFrame = "u3047.png";
const Size kPanelSize(450, 550);
const char* const kMusicCaption = "u3057.png";
const char* const kEffectCaption = "u3058.png";
const char* const kSwitchOnFrame = "u3059.png";
const char* const kSwitchOffFrame = "u3060.png";
constexpr float kCaptionInset = 30;
constexpr float kMusicCaptionDrop = 50;
constexpr float kEffectCaptionRise = 70;
// The toggle's item 0 shows "on", item 1 "off".
constexpr unsigned int kSwitchOn = 0;
constexpr unsigned int kSwitchOff = 1;
const char* const kAboutFrame = "aboutbtn.png";
constexpr float kAboutY = 210;
const char* const kExitFrame = "exitbtn.png";
constexpr float kExitY = 80;

constexpr float kCloseSeconds = 0.3f;
constexpr float kClosedScale = 0.01f;
constexpr int kExitNoticeKind = 1;
constexpr int kExitNoticeTag = 1000;

void playClick() { Global::playEffect(kButtonSound); }

}  // namespace

MusicLayer* MusicLayer::create() {
    auto* layer = new (std::nothrow) MusicLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MusicLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addAndroidUi();
    touchListener = TouchListener::create();
    // onTouchBegan returns true for every touch, so with swallowing on nothing beneath the layer
    // receives one.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    // Scene graph priority offers a touch to the nodes drawn on top first, so the menu's buttons
    // come before the layer. A tap on the bare panel reaches the layer and closes it.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    return true;
}

void MusicLayer::onEnter() {
    Layer::onEnter();
    PanelParts::enableStartMenu(false);
}

void MusicLayer::onExit() {
    Layer::onExit();
    PanelParts::enableStartMenu(true);
}

void MusicLayer::addAndroidUi() {
    const Size window = Director::getInstance()->getWinSize();
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName(kPanelFrame);
    // Without the panel picture there is no menu either, but the layer still opens and a touch
    // still closes it.
    if (panel == nullptr) {
        return;
    }
    panel->setContentSize(kPanelSize);
    panel->setPosition(window.width / 2, window.height / 2);
    addChild(panel, 0, TAG_PANEL);
    menu = Menu::create();
    // With the menu at the panel's origin, its items are placed in panel coordinates, 450 by 550
    // from the lower left corner.
    menu->setPosition(Vec2::ZERO);
    // Has to come before the captions, because addCaption reaches the panel as the menu's parent.
    panel->addChild(menu);

    UserInfo* user = UserInfo::getInstance();
    addSwitch(addCaption(kMusicCaption, true), user->isPlayBgMusic(), &MusicLayer::musicCallBack);
    addSwitch(addCaption(kEffectCaption, false), user->isPlayEffectMusic(), &MusicLayer::effectCallBack);
    if (MyButton* about = MyButton::create(kAboutFrame)) {
        about->setCallback([this](Ref* sender) { aboutCallback(sender); });
        about->setPosition(kPanelSize.width / 2, kAboutY);
        menu->addChild(about);
    }
    if (MyButton* exit = MyButton::create(kExitFrame)) {
        exit->setCallback([this](Ref* sender) { exitCallback(sender); });
        exit->setPosition(kPanelSize.width / 2, kExitY);
        menu->addChild(exit);
    }
}

// The music caption hangs from the panel's top, the effects caption rises from its middle.
Sprite* MusicLayer::addCaption(const char* frame, bool fromTop) {
    Sprite* caption = Sprite::createWithSpriteFrameName(frame);
    if (caption == nullptr) {
        return nullptr;
    }
    const Size size = caption->getContentSize();
    // For a caption 40 high the music line sits at 550 - 20 - 50 = 480 and the effects line at 275
    // + 70 = 345.
    const float y =
        fromTop ? kPanelSize.height - size.height / 2 - kMusicCaptionDrop : kPanelSize.height / 2 + kEffectCaptionRise;
    caption->setPosition(size.width / 2 + kCaptionInset, y);
    menu->getParent()->addChild(caption);
    return caption;
}

void MusicLayer::addSwitch(Sprite* caption, bool on, void (MusicLayer::*handler)(Ref*)) {
    // A caption that could not be made takes its switch with it, since the switch is placed from
    // the caption.
    if (caption == nullptr) {
        return;
    }
    // Each image shows the opposite state while pressed. The images get no callbacks of their own;
    // the toggle calls the handler.
    MenuItemToggle* toggle =
        MenuItemToggle::create([this, handler](Ref* sender) { (this->*handler)(sender); },
                               MenuItemImage::createWithSpriteFrameNames(kSwitchOnFrame, kSwitchOffFrame, nullptr),
                               MenuItemImage::createWithSpriteFrameNames(kSwitchOffFrame, kSwitchOnFrame, nullptr));
    // Anchored at its left edge, the switch starts 30 past the caption: a caption 100 wide is
    // centred at 80 and ends at 130, so the switch begins at 160.
    toggle->setAnchorPoint(Vec2(0, 0.5f));
    toggle->setPosition(caption->getPositionX() + caption->getContentSize().width / 2 + kCaptionInset,
                        caption->getPositionY());
    // The handlers flip the stored value without looking at the toggle, so the two stay in step
    // only if they start out equal.
    toggle->setSelectedIndex(on ? kSwitchOn : kSwitchOff);
    menu->addChild(toggle);
}

void MusicLayer::setMenuEnable(bool enabled) {
    if (menu != nullptr) {
        menu->setEnabled(enabled);
    }
    // With the listener off, the layer also stops holding back touches from what lies beneath it.
    touchListener->setEnabled(enabled);
}

void MusicLayer::musicCallBack(Ref*) {
    playClick();
    UserInfo* user = UserInfo::getInstance();
    user->setPlayBgMusic(!user->isPlayBgMusic());
    AudioEngine* audio = AudioEngine::getInstance();
    // Read again after the flip, so this is the new setting; switching on starts the menu track
    // from here, looped.
    if (user->isPlayBgMusic()) {
        audio->playBackgroundMusic(kMenuMusic, true);
    } else {
        audio->stopBackgroundMusic();
    }
}

// Only switching effects off clicks: the click plays while they are still on.
void MusicLayer::effectCallBack(Ref*) {
    UserInfo* user = UserInfo::getInstance();
    const bool on = user->isPlayEffectMusic();
    if (on) {
        playClick();
    }
    // Uses the value read before the click, so the setting flips exactly once per tap.
    user->setPlayEffectMusic(!on);
}

void MusicLayer::aboutCallback(Ref*) {
    playClick();
    Scene* running = Director::getInstance()->getRunningScene();
    ProducerLayer* credits = ProducerLayer::create();
    if (running != nullptr && credits != nullptr) {
        // The credits are added to the scene and not to this layer, so they do not shrink or
        // vanish with the panel.
        running->addChild(credits, 0, ProducerLayer::TAG_IN_SCENE);
    }
}

void MusicLayer::exitCallback(Ref*) {
    playClick();
    Scene* running = Director::getInstance()->getRunningScene();
    TipLayer* notice = TipLayer::create(kExitNoticeKind, nullptr, 0, 0, 0);
    if (running == nullptr || notice == nullptr) {
        return;
    }
    running->addChild(notice);
    notice->setTag(kExitNoticeTag);
    // The tag's number serves as the drawing order too, which lifts the notice above the panel and
    // other children at 0.
    notice->setLocalZOrder(kExitNoticeTag);
    notice->moveIn();
    notice->pause();
}

bool MusicLayer::onTouchBegan(Touch*, Event*) {
    // The closing animation is already running: the touch is swallowed, but a second close is not
    // started.
    if (getNumberOfRunningActions() > 0) {
        return true;
    }
    // Keeps the buttons from being pressed during the 0.3 seconds of closing.
    PanelParts::disableMenus(this);
    runAction(
        Sequence::create(Spawn::create(ScaleTo::create(kCloseSeconds, kClosedScale), FadeOut::create(kCloseSeconds)),
                         CallFunc::create([this] { removeFromParent(); })));
    return true;
}

// Closing begins as the finger goes down, so moving and lifting it have nothing left to do.
void MusicLayer::onTouchMoved(Touch*, Event*) {}

void MusicLayer::onTouchEnded(Touch*, Event*) {}

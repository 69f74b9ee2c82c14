/*
 * Builds the share panel and follows one finger at a time from touch down to lift. onTouchBegan
 * stores the icon in touchedIcon and sets isTouching; onTouchEnded shares if the finger is still
 * on that icon, and both it and onTouchCancelled finish in endTouch, which clears the two. Icons,
 * halos and share targets are tied together by the SHARE_TARGET numbers, through getIcon, getHalo
 * and targetOf. The start menu is switched off while the layer is on stage.
 */
#include "shop/WeiXinLayer.h"

#include <new>

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "core/Global.h"
#include "core/RingBackdrop.h"
#include "core/UserInfo.h"
#include "hud/PanelParts.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "menus/SmallFairy.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "shop/AdviewAd.h"
#include "ui/MenuItemImage.h"

using namespace engine;

namespace {

const char* const kPanelFrame = "u3047.png";
const Size kPanelSize(1360, 660);
const char* const kFriendFrame = "u3049.png";
const char* const kMomentsFrame = "u3048.png";
const char* const kFavouritesFrame = "u3050.png";
const char* const kHaloFrame = "u3052.png";
const char* const kHighlightFrame = "u3051.png";
const char* const kFriendCaption = "发送给好友";
const char* const kMomentsCaption = "分享朋友圈";
const char* const kFavouritesCaption = "加入收藏";
constexpr float kIconY = 375;
constexpr float kIconGap = 138;
constexpr float kCaptionY = 170;
const char* const kCaptionFont = "Arial";
constexpr float kCaptionFontSize = 60;
constexpr float kHaloTurnSeconds = 2.5f;
const char* const kCloseFrame = "u3010.png";
const char* const kClosePressedFrame = "u3009.png";
const Vec2 kClosePosition(103, 1426.5f);
constexpr int kFairyCount = 4;
constexpr int kFairyZOrder = 1;

}  // namespace

WeiXinLayer* WeiXinLayer::create() {
    auto* layer = new (std::nothrow) WeiXinLayer();
    // A failed init deletes the half-built layer and gives the caller null. The delete is also
    // reached when the allocation failed, where deleting null does nothing.
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

WeiXinLayer::~WeiXinLayer() = default;

void WeiXinLayer::onEnter() {
    Layer::onEnter();
    // Must stay paired with the call in onExit, which switches the start menu back on; otherwise
    // it would remain disabled after the panel closes.
    PanelParts::enableStartMenu(false);
}

void WeiXinLayer::onExit() {
    Layer::onExit();
    PanelParts::enableStartMenu(true);
}

// Without its icons the panel could offer no share: it does not open.
bool WeiXinLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    addBackGround();
    addWeiXin();
    if (!friendIcon || !momentsIcon || !favouritesIcon) {
        return false;
    }
    if (MenuItemImage* close =
            PanelParts::addButton(this, kCloseFrame, kClosePressedFrame, PanelParts::closeWithSound(this))) {
        close->setPosition(kClosePosition);
    }
    addSmallFairy();
    auto* listener = TouchListener::create();
    // A touch that onTouchBegan claims by returning true is kept from the listeners behind the
    // panel. Touches beside the icons return false and are not held back by this listener.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void WeiXinLayer::addBackGround() { RingBackdrop::addTo(this); }

void WeiXinLayer::addSmallFairy() {
    Global::setSrand();
    for (int i = 0; i < kFairyCount; ++i) {
        // A fairy that cannot be made is skipped, and the panel opens with fewer.
        if (SmallFairy* fairy = SmallFairy::placeOn(this)) {
            fairy->setLocalZOrder(kFairyZOrder);
        }
    }
}

void WeiXinLayer::addWeiXin() {
    const Size window = Director::getInstance()->getWinSize();
    NineSliceSprite* frame = NineSliceSprite::createWithSpriteFrameName(kPanelFrame);
    // A plain node replaces a missing frame picture. It gets the same size and position, so the
    // layout below and the touch conversion work unchanged. The cast gives both branches one type.
    panel = frame ? static_cast<Node*>(frame) : Node::create();
    panel->setContentSize(kPanelSize);
    panel->setPosition(window.width / 2, window.height / 2);
    addChild(panel);
    friendIcon = Sprite::createWithSpriteFrameName(kFriendFrame);
    momentsIcon = Sprite::createWithSpriteFrameName(kMomentsFrame);
    favouritesIcon = Sprite::createWithSpriteFrameName(kFavouritesFrame);
    // Stops before any icon is placed; init tests the same three pointers and refuses to open the
    // panel.
    if (!friendIcon || !momentsIcon || !favouritesIcon) {
        return;
    }
    const float middle = kPanelSize.width / 2;
    // The friend icon sits at 1360 / 2 = 680, and its neighbours are set off by both half widths
    // plus the gap. If the icons were 200 wide, the outer two would be at 680 - 100 - 100 - 138 =
    // 342 and at 1018.
    const float half = friendIcon->getContentSize().width / 2;
    const struct {
        Sprite* icon;
        // Points at the member to fill, so the loop can store the halo it makes. Without the halo
        // frame the member stays null, which is why users of getHalo test the result.
        Sprite** halo;
        float x;
        const char* caption;
    } places[] = {
        {friendIcon, &friendHalo, middle, kFriendCaption},
        {momentsIcon, &momentsHalo, middle - half - momentsIcon->getContentSize().width / 2 - kIconGap,
         kMomentsCaption},
        {favouritesIcon, &favouritesHalo, middle + half + favouritesIcon->getContentSize().width / 2 + kIconGap,
         kFavouritesCaption},
    };
    for (const auto& place : places) {
        place.icon->setPosition(place.x, kIconY);
        panel->addChild(place.icon);
        if (Sprite* halo = Sprite::createWithSpriteFrameName(kHaloFrame)) {
            halo->setPosition(place.x, kIconY);
            panel->addChild(halo);
            turnHalo(halo);
            *place.halo = halo;
        }
        Label* caption = Label::createWithSystemFont(place.caption, kCaptionFont, kCaptionFontSize);
        caption->setAnchorPoint(Vec2(0.5f, 0.5f));
        caption->setPosition(place.x, kCaptionY);
        panel->addChild(caption);
    }
}

void WeiXinLayer::turnHalo(Sprite* halo) {
    // One full turn takes 2.5 seconds and repeats without end. The action is made anew for every
    // call, because onTouchBegan stops the old one with stopAllActions.
    halo->runAction(RepeatForever::create(RotateBy::create(kHaloTurnSeconds, 360)));
}

Sprite* WeiXinLayer::getIcon(int target) const {
    // The order must match SHARE_TARGET, here and in getHalo, since the target is the index. A
    // number outside the enum gives null.
    Sprite* const icons[] = {friendIcon, momentsIcon, favouritesIcon};
    return target >= 0 && target <= SHARE_FAVOURITES ? icons[target] : nullptr;
}

Sprite* WeiXinLayer::getHalo(int target) const {
    Sprite* const halos[] = {friendHalo, momentsHalo, favouritesHalo};
    return target >= 0 && target <= SHARE_FAVOURITES ? halos[target] : nullptr;
}

int WeiXinLayer::targetOf(const Sprite* icon) const {
    for (int target = SHARE_FRIEND; target <= SHARE_FAVOURITES; ++target) {
        if (getIcon(target) == icon) {
            return target;
        }
    }
    // An unknown icon gives -1, which getHalo in turn answers with null.
    return -1;
}

bool WeiXinLayer::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is down, so touchedIcon keeps its meaning until
    // endTouch.
    if (isTouching) {
        return false;
    }
    // The icons are children of the panel, so their bounding boxes are in its coordinates and the
    // touch must be converted to them.
    const Vec2 at = panel->convertTouchToNodeSpace(touch);
    for (Sprite* icon : {friendIcon, momentsIcon, favouritesIcon}) {
        if (!icon->getBoundingBox().containsPoint(at)) {
            continue;
        }
        touchedIcon = icon;
        if (Sprite* halo = getHalo(targetOf(icon))) {
            halo->stopAllActions();
            halo->setVisible(false);
        }
        isTouching = true;
        // Made on the first touch of an icon, then moved and shown again for later ones. If the
        // frame is missing, the share still works without a highlight.
        if (!highlight) {
            highlight = Sprite::createWithSpriteFrameName(kHighlightFrame);
            if (highlight) {
                panel->addChild(highlight);
            }
        }
        if (highlight) {
            highlight->setPosition(icon->getPosition());
            highlight->setVisible(true);
        }
        return true;
    }
    return false;
}

// Sliding changes nothing, since just the place of the lift counts: a finger that leaves the icon
// and comes back still shares.
void WeiXinLayer::onTouchMoved(Touch*, Event*) {}

void WeiXinLayer::onTouchEnded(Touch* touch, Event*) {
    if (touchedIcon && touchedIcon->getBoundingBox().containsPoint(panel->convertTouchToNodeSpace(touch))) {
        // Has to come before endTouch, which clears touchedIcon.
        wxCallback(targetOf(touchedIcon));
    }
    endTouch();
}

// A touch the engine cancels shares nothing, but ends, or the panel would refuse every later one.
void WeiXinLayer::onTouchCancelled(Touch*, Event*) { endTouch(); }

void WeiXinLayer::endTouch() {
    if (touchedIcon) {
        if (highlight) {
            highlight->setVisible(false);
        }
        if (Sprite* halo = getHalo(targetOf(touchedIcon))) {
            halo->setVisible(true);
            turnHalo(halo);
        }
    }
    touchedIcon = nullptr;
    isTouching = false;
}

void WeiXinLayer::wxCallback(int target) {
    // Set before the share starts, so shareType already holds this target while execShareFun runs.
    UserInfo::getInstance()->shareType = target;
    AdviewAd::execShareFun(target);
}

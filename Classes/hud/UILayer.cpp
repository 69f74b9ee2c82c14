/*
 * Runs the display over a level: play time, progress bar, gold counter, walk and jump controls,
 * and the buttons that open the card book, walkthrough and pause panels. A touch is matched to a
 * control by position and remembered by its id in pressedBy, while three held flags say which
 * controls are down; moving off a control or lifting the finger lets it go. The hero is looked up
 * through the parent scene at each touch, so the controls do nothing until this layer and the map
 * layer share a scene. Panels are added to the scene, not to this layer.
 */
#include "hud/UILayer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "core/Global.h"
#include "core/MyButton.h"
#include "core/MyMenuItem.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hud/GameTime.h"
#include "hud/PanelParts.h"
#include "hud/PauseLayer.h"
#include "hud/StrategyLayer.h"
#include "hud/TipRecord.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/Label.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "shop/AdviewAd.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "ui/MenuItemSprite.h"
#include "worldmap/CardLayer.h"

using namespace engine;

namespace {

const char* const kLeftFrame = "u0007.png";
const char* const kLeftPressedFrame = "u0008.png";
const char* const kRightFrame = "u0009.png";
const char* const kRightPressedFrame = "u0010.png";
const char* const kJumpFrame = "u0011.png";
const char* const kJumpPressedFrame = "u0012.png";
const char* const kBookFrame = "u0051.png";
const char* const kStrategyFrame = "bookbtn.png";
const char* const kGoldIconFrame = "u3008.png";
const char* const kPauseFrame = "u0131.png";
const char* const kProgressFrame = "missionpg.png";
const char* const kCloseFrame = "u0052.png";
const char* const kClosePressedFrame = "u0053.png";
const char* const kDigitFont = "number/u0000.png";
constexpr int kGlyphWidth = 35;
constexpr int kGlyphHeight = 50;
constexpr int kFirstGlyph = '0';
const char* const kButtonSound = "sound/s024.mp3";
const char* const kBookSound = "sound/s025.mp3";

const char* const kWalkRight = "right";
const char* const kWalkLeft = "left";
const char* const kNoWalk = "none";

constexpr float kProgressY = 50;
constexpr float kFullPercent = 100;
// A level whose end point lies left of this has none.
constexpr float kLeastEndX = 1;
constexpr float kBookMargin = 5;
constexpr float kStrategyOffsetX = 300;
constexpr float kStrategyScale = 0.5f;
constexpr float kGoldIconX = 1400;
constexpr float kGoldIconTopMargin = 5;
constexpr float kGoldLabelOffsetX = 47;
constexpr float kControlsLift = 70;
constexpr float kWalkGap = 40;
// From the window's top right corner to the pause button.
const Vec2 kPauseInset(95, 130);
const Vec2 kBookCloseOffset(853, 533);
constexpr float kBookCloseScale = 1.5f;
constexpr int kDimmerZOrder = -1;
// The counter changes by one a tick, so a difference of 100 takes about two seconds to roll.
constexpr float kGoldTick = 0.02f;

constexpr int kFirstTip = 1;
constexpr int kBookTip = 6;
// Seeing the first tip and trying the controls teaches these at once.
const std::vector<int> kFirstStepTips = {1, 2, 66};

constexpr int kBookTag = 7;
constexpr int kBookZOrder = 7;
constexpr int kPauseTag = 9;
constexpr int kPauseZOrder = 10;
constexpr int kStrategyTag = 16;
constexpr int kStrategyZOrder = 16;
constexpr int kMagicPages = 1;
// This and the next value must equal StrategyLayer's constants of the same names, because
// strategyCallback passes them to its create.
constexpr int kOfferMode = 0;
constexpr int kVideoMode = 1;

// A picture missing from the frame cache (which logs it) leaves an empty sprite in its place,
// so the level still runs with what the HUD can show.
Sprite* picture(const char* frame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : Sprite::create();
}

// A hurt or dead hero takes no orders, and his status must not be overwritten by a walk or a
// stand.
bool isDisabled(const Cat* cat) { return cat->getStatus() == Cat::STATUS_HURT || cat->getStatus() == Cat::STATUS_DEAD; }

// The bounding box is in the coordinates of the button's parent, this layer, so the point must be
// converted to the layer's space first.
bool contains(const Sprite* button, const Vec2& at) { return button->getBoundingBox().containsPoint(at); }

}  // namespace

UILayer* UILayer::create() {
    auto* layer = new (std::nothrow) UILayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool UILayer::init() {
    if (!Layer::init()) {
        return false;
    }
    gameTime = GameTime::create();
    if (!gameTime) {
        return false;
    }
    addChild(gameTime);
    addmissionProgress();
    addButtonMenu();
    // While this is false, onTouchBegan refuses all touches, so a player who lacks the first tip
    // starts the level with dead controls.
    controlsEnabled = UserInfo::getInstance()->isTipOwn(kFirstTip);
    addGoldCounter();
    addControls();
    listenToTouches();
    addPauseMenu();
    return true;
}

void UILayer::addmissionProgress() {
    missionProgress = ProgressTimer::create(picture(kProgressFrame));
    missionProgress->setType(ProgressTimer::Type::BAR);
    // A midpoint at the left edge and a change along x alone make the bar grow from left to right.
    missionProgress->setMidpoint(Vec2(0, 0.5f));
    missionProgress->setBarChangeRate(Vec2(1, 0));
    missionProgress->setPosition(Director::getInstance()->getWinSize().width / 2, kProgressY);
    missionProgress->setPercentage(0);
    addChild(missionProgress);
}

void UILayer::addButtonMenu() {
    const Size window = Director::getInstance()->getWinSize();
    magicBook = MenuItemSprite::create(picture(kBookFrame), picture(kBookFrame),
                                       [this](Ref* sender) { magicBookCallback(sender); });
    const Size book = magicBook->getContentSize();
    magicBook->setPosition(book.width / 2 + kBookMargin, window.height - book.height / 2);
    Vector<MenuItem*> items{magicBook};
    strategyButton = MyButton::create(kStrategyFrame);
    if (strategyButton) {
        const Size button = strategyButton->getContentSize();
        // The size is the one before scaling. At half scale a quarter of it is half the drawn
        // height, so the button's top meets the window's: a picture 160 high is drawn 80 high,
        // centred 40 below the edge.
        strategyButton->setPosition(magicBook->getPositionX() + kStrategyOffsetX, window.height - button.height / 4);
        strategyButton->setCallback([this](Ref* sender) { strategyCallback(sender); });
        strategyButton->setScale(kStrategyScale);
        strategyButton->setVisible(false);
        items.pushBack(strategyButton);
    }
    Menu* menu = Menu::createWithArray(items);
    // With the menu at the origin, the items' positions are window coordinates.
    menu->setPosition(0, 0);
    addChild(menu);
}

void UILayer::addGoldCounter() {
    const Size window = Director::getInstance()->getWinSize();
    Sprite* icon = picture(kGoldIconFrame);
    icon->setPosition(kGoldIconX, window.height - icon->getContentSize().height / 2 - kGoldIconTopMargin);
    addChild(icon);
    goldLabel = Label::createWithCharMap("", kDigitFont, kGlyphWidth, kGlyphHeight, kFirstGlyph);
    setGoldCount(UserInfo::getInstance()->getGold());
    // Anchored at its left middle, the number grows to the right, away from the icon, as digits
    // are added.
    goldLabel->setAnchorPoint(Vec2(0, 0.5f));
    goldLabel->setPosition(icon->getPositionX() + kGoldLabelOffsetX, icon->getPositionY());
    addChild(goldLabel);
}

void UILayer::addControls() {
    const Size window = Director::getInstance()->getWinSize();
    leftButton = picture(kLeftFrame);
    rightButton = picture(kRightFrame);
    jumpButton = picture(kJumpFrame);
    addChild(leftButton);
    addChild(rightButton);
    addChild(jumpButton);
    const Size left = leftButton->getContentSize();
    leftButton->setPosition(left.width, left.height + kControlsLift);
    // Positions are centres, so for pictures of equal width the gap between the edges is 40: at
    // width 150 the centres lie at 150 and 340, the facing edges at 225 and 265.
    rightButton->setPosition(leftButton->getPositionX() + rightButton->getContentSize().width + kWalkGap,
                             leftButton->getPositionY());
    const Size jump = jumpButton->getContentSize();
    jumpButton->setPosition(window.width - jump.width, jump.height + kControlsLift);
}

// A cancelled touch ends like a lifted finger, so that no control stays held for good.
void UILayer::listenToTouches() {
    auto* listener = TouchListener::create();
    // A touch is kept from the listeners behind only when onTouchBegan returns true, that is, when
    // it pressed a control; other touches pass on.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void UILayer::addPauseMenu() {
    MyMenuItem* pause = MyMenuItem::create();
    if (!pause) {
        return;
    }
    pause->setNormalImage(picture(kPauseFrame));
    pause->setSelectedImage(picture(kPauseFrame));
    pause->setCallback([this](Ref* sender) { pauseCallback(sender); });
    const Size window = Director::getInstance()->getWinSize();
    // Counted from the window's centre, where a new menu stands: in a window of 1920 by 1080 the
    // offset 865, 410 puts the button at 1825, 950.
    pause->setPosition(window.width / 2 - kPauseInset.x, window.height / 2 - kPauseInset.y);
    addChild(Menu::create(pause));
}

// Looked up anew on each call rather than kept, so no pointer outlives the hero. The result is
// null without a parent, a map layer or a hero, and callers must check it.
Cat* UILayer::hero() const {
    const Node* scene = getParent();
    auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    return level ? level->getCat() : nullptr;
}

bool UILayer::onTouchBegan(Touch* touch, Event*) {
    if (!controlsEnabled) {
        return false;
    }
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    Cat* cat = hero();
    if (!cat || isDisabled(cat) || cat->getImpisonTime() != 0) {
        return false;
    }
    // The press methods act as well as test, so the order counts: the first one that accepts the
    // touch ends the chain and the rest are not called.
    Sprite* pressed = pressLeft(at, cat)    ? leftButton
                      : pressRight(at, cat) ? rightButton
                      : pressJump(at, cat)  ? jumpButton
                                            : nullptr;
    if (pressed) {
        // Moves and the end of this touch are judged by the button stored here, not by whatever
        // lies under the finger later.
        pressedBy[touch->getId()] = pressed;
        return true;
    }
    // Also reached when a control refuses the touch, such as the right button while the left one
    // is held.
    recordFirstSteps();
    return false;
}

// The walk buttons exclude each other: a press on one while the other is held is no press.
bool UILayer::pressLeft(const Vec2& at, Cat* cat) {
    if (!contains(leftButton, at) || rightHeld) {
        return false;
    }
    leftButton->setSpriteFrame(kLeftPressedFrame);
    leftHeld = true;
    cat->setDir(Cat::DIR_LEFT);
    cat->setAttackStatus(Cat::STATUS_WALK, cat->getAttackStatus());
    cat->setStatus(Cat::STATUS_WALK);
    return true;
}

bool UILayer::pressRight(const Vec2& at, Cat* cat) {
    if (!contains(rightButton, at) || leftHeld) {
        return false;
    }
    rightButton->setSpriteFrame(kRightPressedFrame);
    rightHeld = true;
    hideHint(rightHintShown, TAG_RIGHT_HINT);
    cat->setDir(Cat::DIR_RIGHT);
    cat->setAttackStatus(Cat::STATUS_WALK, cat->getAttackStatus());
    cat->setStatus(Cat::STATUS_WALK);
    return true;
}

bool UILayer::pressJump(const Vec2& at, Cat* cat) {
    // Jumping does not look at the walk flags, so the hero can jump while a walk button is held. A
    // hero in a door cannot.
    if (!contains(jumpButton, at) || cat->isInDoor()) {
        return false;
    }
    jumpButton->setSpriteFrame(kJumpPressedFrame);
    jumpHeld = true;
    hideHint(jumpHintShown, TAG_JUMP_HINT);
    cat->jump();
    return true;
}

// The flag comes in by reference, so the member itself is cleared. That keeps a later press from
// removing the hint again and lets recordFirstSteps see that it is gone.
void UILayer::hideHint(bool& shown, int tag) {
    if (shown) {
        shown = false;
        removeChildByTag(tag, true);
    }
}

// The first touch off the controls after both hints are gone has shown the player the controls.
void UILayer::recordFirstSteps() {
    if (!UserInfo::getInstance()->isTipOwn(kFirstTip) && !rightHintShown && !jumpHintShown) {
        TipRecord::record(kFirstStepTips);
    }
}

void UILayer::onTouchMoved(Touch* touch, Event*) {
    Cat* cat = hero();
    if (!cat) {
        return;
    }
    if (isDisabled(cat)) {
        // The touches stay in pressedBy. When one of them later leaves its button or ends, release
        // finds the flag cleared and does nothing, unless the button was pressed anew.
        releaseAll();
        return;
    }
    const auto pressed = pressedBy.find(touch->getId());
    // Sliding off a button counts as letting go. Sliding onto another does not press it, since
    // presses come from onTouchBegan alone.
    if (pressed != pressedBy.end() && !contains(pressed->second, convertToNodeSpace(touch->getLocation()))) {
        letGo(touch, cat);
    }
}

void UILayer::onTouchEnded(Touch* touch, Event*) {
    Cat* cat = hero();
    if (!cat) {
        return;
    }
    if (isDisabled(cat)) {
        pressedBy.erase(touch->getId());
        // With the hero disabled, lifting one finger drops all held controls, even those under
        // other fingers. One walk branch is enough because pressLeft and pressRight keep both from
        // being held together.
        if (leftHeld) {
            release(leftButton, nullptr);
        } else if (rightHeld) {
            release(rightButton, nullptr);
        }
        if (jumpHeld) {
            release(jumpButton, nullptr);
        }
        return;
    }
    letGo(touch, cat);
}

// Several fingers may rest on one button, and it is released when the last one leaves. With
// touches 3 and 5 on the left button, lifting 3 keeps the hero walking; lifting 5 stops him.
void UILayer::letGo(Touch* touch, Cat* cat) {
    const auto pressed = pressedBy.find(touch->getId());
    if (pressed == pressedBy.end()) {
        return;
    }
    Sprite* button = pressed->second;
    // The entry must go before the search, or the touch would find itself and the button would
    // never be released. The button is copied out first because erasing ends the iterator.
    pressedBy.erase(pressed);
    for (const auto& other : pressedBy) {
        if (other.second == button) {
            return;
        }
    }
    release(button, cat);
}

// A released walk button stands the hero, unless the hero is not to be called. A finger that
// slid off its button let go of it then: lifting it later must not stop a walk on the other one.
void UILayer::release(Sprite* button, Cat* cat) {
    // A reference, so clearing it below clears the member flag of the button concerned.
    bool& held = button == leftButton ? leftHeld : button == rightButton ? rightHeld : jumpHeld;
    if (!held) {
        return;
    }
    held = false;
    // The jump itself started at the press, so letting go changes just the picture and leaves the
    // hero's status alone.
    if (button == jumpButton) {
        jumpButton->setSpriteFrame(kJumpFrame);
        return;
    }
    button->setSpriteFrame(button == leftButton ? kLeftFrame : kRightFrame);
    if (cat) {
        cat->setStatus(Cat::STATUS_STAND);
    }
}

void UILayer::releaseAll() {
    for (Sprite* button : {leftButton, rightButton, jumpButton}) {
        release(button, nullptr);
    }
}

Node* UILayer::getMagicBook() const { return magicBook; }

Node* UILayer::getCardBook() const { return magicBook; }

// A new target during a roll simply replaces the old one, and the counter turns toward it from the
// number then shown.
void UILayer::modifyGold(int target) {
    goldTarget = target;
    schedule(&UILayer::modify, kGoldTick);
}

// Moves the shown number one step toward the target and stops the timer on the tick that finds
// them equal: from 120 to 123 takes three steps and a fourth call to stop.
void UILayer::modify(float) {
    const int shown = getGoldCount();
    if (shown < goldTarget) {
        setGoldCount(shown + 1);
    } else if (shown > goldTarget) {
        setGoldCount(shown - 1);
    } else {
        unschedule(&UILayer::modify);
    }
}

void UILayer::setGoldCount(int count) {
    char text[30];
    std::snprintf(text, sizeof text, "%d", count);
    goldLabel->setString(text);
}

// The label's text is the sole record of the shown amount, so setGoldCount must keep it a plain
// number; text that does not parse counts as 0.
int UILayer::getGoldCount() const {
    int count = 0;
    std::sscanf(goldLabel->getString().c_str(), "%d", &count);
    return count;
}

void UILayer::pauseTime() { gameTime->pauseTime(); }

int UILayer::getPlayTime() const { return gameTime->getTimeKeeping(); }

void UILayer::setMissionProgress(MapLayer* level) {
    // Once hidden for a level without an end point, the bar stays hidden, because this check
    // returns before anything else is done.
    if (!missionProgress->isVisible() || !level || !level->getCat()) {
        return;
    }
    const float endX = level->getEndPosX();
    // Returning here also keeps a zero end point out of the division below.
    if (endX < kLeastEndX) {
        missionProgress->setVisible(false);
        return;
    }
    // With the end at 4000, a hero at 1000 gives 25 percent; past the end the bar stays at 100.
    missionProgress->setPercentage(std::min(kFullPercent, level->getCat()->getPositionX() / endX * kFullPercent));
}

void UILayer::addLifeList(Node*) {}

void UILayer::setLifeList(int) {}

void UILayer::setStrategyBtnVisible(bool visible) {
    if (strategyButton && strategyButton->isVisible() != visible) {
        strategyButton->setVisible(visible);
    }
}

bool UILayer::isStrategyBtnVisible() const { return strategyButton && strategyButton->isVisible(); }

std::string UILayer::getLeftOrRightWalk() const {
    // At most one walk flag is set, so testing right first gives it no precedence.
    if (rightHeld) {
        return kWalkRight;
    }
    return leftHeld ? kWalkLeft : kNoWalk;
}

void UILayer::magicBookCallback(Ref*) {
    // The tip is recorded when the book is opened while its hint stands; later openings skip this,
    // as hideHint clears the flag.
    if (bookHintShown) {
        TipRecord::record({kBookTip});
        hideHint(bookHintShown, TAG_BOOK_HINT);
    }
    Global::playEffect(kBookSound);
    Node* scene = getParent();
    CardLayer* book = scene ? CardLayer::create(kMagicPages) : nullptr;
    if (!book) {
        return;
    }
    scene->addChild(book, kBookZOrder, kBookTag);
    // The negative order puts the dimmer behind the book's own content.
    PanelParts::addDimmer(book, kDimmerZOrder);
    const Size window = Director::getInstance()->getWinSize();
    if (MenuItemImage* close = PanelParts::addButton(book, kCloseFrame, kClosePressedFrame,
                                                     [this](Ref* sender) { closeBookCallback(sender); })) {
        close->setAnchorPoint(Vec2(1, 0));
        close->setPosition(window.width / 2 + kBookCloseOffset.x, window.height / 2 + kBookCloseOffset.y);
        close->setScale(kBookCloseScale);
    }
}

void UILayer::closeBookCallback(Ref*) {
    Global::playEffect(kBookSound);
    Node* scene = getParent();
    // The book is found by tag and type instead of a stored pointer, so a call after it has gone
    // finds nothing and is harmless.
    if (auto* book = scene ? dynamic_cast<CardLayer*>(scene->getChildByTag(kBookTag)) : nullptr) {
        book->removeFromParent();
    }
}

void UILayer::strategyCallback(Ref*) {
    Global::playEffect(kButtonSound);
    const UserInfo* user = UserInfo::getInstance();
    const int map = user->getPlayMapId();
    const int level = user->getPlayLevelId();
    Scene* running = Director::getInstance()->getRunningScene();
    // The mode is fixed when the panel is made: an owned walkthrough opens as video, any other as
    // the offer.
    StrategyLayer* panel =
        running ? StrategyLayer::create(user->isStrategyOwn(map, level) ? kVideoMode : kOfferMode, map, level)
                : nullptr;
    if (!panel) {
        return;
    }
    running->addChild(panel);
    panel->setTag(kStrategyTag);
    panel->setLocalZOrder(kStrategyZOrder);
    // The slide starts last, once the panel is in the running scene with its tag and order set.
    panel->moveIn();
}

void UILayer::pauseCallback(Ref*) {
    if (UserInfo::getInstance()->haveAD == 0) {
        AdviewAd::showInterAd_LM();
    }
    Global::playEffect(kButtonSound);
    Node* scene = getParent();
    PauseLayer* panel = scene ? PauseLayer::create() : nullptr;
    if (panel) {
        // Order 10 draws the pause panel above an open book, which has 7.
        scene->addChild(panel, kPauseZOrder, kPauseTag);
    }
}

/*
 * Runs a panel with two modes: an offer to unlock the walkthrough of one level, and a player that
 * shows it from the server. init settles the mode, brings the day's counter up to date and builds
 * the board before the buttons; moveIn then puts the panel in view. In the offer, a watched video
 * and a payment in diamonds meet in unlock. In the video mode a net check comes first, playback
 * begins when showVideo is called, and the player's events drive the wait layer, the music and the
 * replay button.
 */
#include "hud/StrategyLayer.h"

#include <cstdio>
#include <new>
#include <string>

#include "actions/CallFunc.h"
#include "actions/EaseBackIn.h"
#include "actions/EaseBackOut.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/MyButton.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "data/ServerAddress.h"
#include "data/SynchroizeData.h"
#include "hud/NotEnough.h"
#include "hud/PanelParts.h"
#include "hud/UILayer.h"
#include "hud/WaitLayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "platform/analytics/Analytics.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "worldmap/ChooseLevelLayer.h"

using namespace engine;

namespace {

const char* const kButtonSound = "sound/s024.mp3";
const char* const kVideoFolder = "HollavanServer/strategy/";
const char* const kVideoFileFormat = "%d-%d.mp4";
// Appended to both days before they are compared, so only the date can make a difference.
const char* const kDayStart = " 00:00:00";

constexpr float kMoveInSeconds = 0.4f;
constexpr float kMoveOutSeconds = 0.3f;

// The board and the title, by mode.
const char* const kBoardFrame = "lifebg.png";
// Indexed directly by the mode, as is kTitleYs, so another mode would need an entry in both
// tables.
const Size kBoardSizes[] = {Size(1300, 810), Size(1450, 1235)};
constexpr float kBoardRotation = 180;
const char* const kTitleFrame = "guide01.png";
const float kTitleYs[] = {1095, 1310};
const char* const kOfferCatFrame = "u3026.png";
const Vec2 kOfferCatAt(635, 700);
constexpr float kOfferCatScale = 0.8f;
const char* const kQuestionFrame = "problem01.png";
const Vec2 kQuestionAt(1300, 840);
const char* const kTimesFrame = "problem03.png";
const Vec2 kTimesAt(1300, 420);
const char* const kVideoCaptionFrame = "problem02.png";
constexpr float kVideoCaptionY = 870;
const char* const kTimesFont = "fonts/JDJYX.TTF";
constexpr float kTimesFontSize = 45;
constexpr float kTimesGap = 10;
const Color4B kTimesColor(255, 255, 0, 255);

const char* const kVideoFrame = "video.png";
const char* const kFreeFrame = "freesee.png";
const Vec2 kVideoButtonAt(1000, 570);
const char* const kBuyFrame = "buygiftbtn01.png";
const char* const kTenDiamondsFrame = "tendiamond.png";
const Vec2 kBuyButtonAt(1392, 570);
const char* const kReplayFrame = "replay.png";
constexpr float kReplayButtonY = 500;
const char* const kCloseFrame = "u0052.png";
const char* const kClosePressedFrame = "u0053.png";
constexpr float kCloseScale = 1.5f;

const float kVideoShare = 0.7f;
constexpr float kVideoDrop = 75;

// Unlocks by video and by diamonds count against this one limit.
constexpr int kUnlocksADay = 3;
constexpr int kPrice = 10;
constexpr int kPopupKindDiamonds = 2;
constexpr int kPopupZOrder = 17;
constexpr int kWaitTag = 1000;
constexpr int kLevelChoiceTag = 13;
// Lower numbers are served first, and those below zero come before the scene graph, so the blocker
// gets touches ahead of the panel's own menu.
constexpr int kAdBlockerPriority = -5;
constexpr int kUnlockedTextId = 60;
constexpr int kAdFailTextId = 87;
const char* const kStrategyItem = "strategy";
constexpr int kVideoBonusSource = 3;

void playClick() { Global::playEffect(kButtonSound); }

bool musicOn() { return UserInfo::getInstance()->isPlayBgMusic(); }

}  // namespace

StrategyLayer* StrategyLayer::create(int mode, int mapId, int levelId) {
    auto* layer = new (std::nothrow) StrategyLayer();
    if (layer != nullptr && layer->init(mode, mapId, levelId)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StrategyLayer::init(int panelMode, int map, int level) {
    if (!Layer::init()) {
        return false;
    }
    // Any value other than kVideoMode becomes the offer, so the rest of the class has two modes to
    // deal with.
    mode = panelMode == kVideoMode ? kVideoMode : kOfferMode;
    mapId = map;
    levelId = level;
    PanelParts::addDimmer(this);
    panel = Node::create();
    // The panel waits one window height up. Its children use window coordinates, which are right
    // once the panel rests at 0,0.
    panel->setPosition(0, Director::getInstance()->getWinSize().height);
    addChild(panel);
    // Must come before the board and the menu: the label of unlocks left and the state of the buy
    // button are both read from the counter.
    checkIsNextDay();
    addBackground();
    addMenu();
    swallowTouches();
    return true;
}

// Covers a panel that goes while its video is still playing: PLAYING paused the music, and no
// later event may come to resume it.
StrategyLayer::~StrategyLayer() {
    if (musicOn()) {
        AudioEngine::getInstance()->resumeBackgroundMusic();
    }
}

void StrategyLayer::swallowTouches() {
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        PanelParts::swallowAllListener(), this);
}

// Only the counter of the day is reset; the day of the last unlock stays as it was.
void StrategyLayer::checkIsNextDay() {
    UserInfo* user = UserInfo::getInstance();
    // A counter at zero has nothing to reset, which also saves a write to the database.
    if (user->buyStrategyTimes == 0) {
        return;
    }
    // The reset needs the answer -1, taken as the last unlock's day lying before today. An unlock
    // made today keeps its count.
    if (Global::compareDate(user->lastBuyStrategyTime + kDayStart, Global::getCurrentTime() + kDayStart) != -1) {
        return;
    }
    user->buyStrategyTimes = 0;
    MySqlite::getInstance()->storeChange(
        [user] { MySqlite::getInstance()->setBuyStrategyTimes(0, user->lastBuyStrategyTime); });
}

void StrategyLayer::addBackground() {
    const Size window = Director::getInstance()->getWinSize();
    if (NineSliceSprite* board = NineSliceSprite::createWithSpriteFrameName(kBoardFrame)) {
        board->setContentSize(kBoardSizes[mode]);
        board->setPosition(window.width / 2, window.height / 2);
        // Half a turn about the centre leaves the outline where it was, so the close button can
        // still be placed from kBoardSizes.
        board->setRotation(kBoardRotation);
        panel->addChild(board, 0, kBoardTag);
    }
    PanelParts::addFrame(panel, kTitleFrame, Vec2(window.width / 2, kTitleYs[mode]));
    if (mode == kOfferMode) {
        addOfferPictures();
        return;
    }
    PanelParts::addFrame(panel, kVideoCaptionFrame, Vec2(window.width / 2, kVideoCaptionY));
    // The player and the wait layer are made before the check starts, so both are in place for
    // whatever it leads to.
    addVideo();
    addWaitLayer();
    SynchroizeData::getInstance()->checkNetStrategy();
}

void StrategyLayer::addOfferPictures() {
    if (Sprite* cat = PanelParts::addFrame(panel, kOfferCatFrame, kOfferCatAt)) {
        cat->setScale(kOfferCatScale);
    }
    PanelParts::addFrame(panel, kQuestionFrame, kQuestionAt);
    Sprite* times = PanelParts::addFrame(panel, kTimesFrame, kTimesAt);
    if (!times) {
        return;
    }
    const Size size = times->getContentSize();
    // Shows what is left of the day: after one unlock, 3 - 1 = 2.
    timesLabel = Label::createWithTTF(std::to_string(kUnlocksADay - UserInfo::getInstance()->buyStrategyTimes),
                                      kTimesFont, kTimesFontSize);
    timesLabel->setAnchorPoint(Vec2(0, 0.5f));
    // The label is a child of the caption picture, set 10 to the right of it and anchored at its
    // left edge, so it follows the picture and grows away from it.
    timesLabel->setPosition(size.width + kTimesGap, size.height / 2);
    timesLabel->setTextColor(kTimesColor);
    times->addChild(timesLabel);
}

void StrategyLayer::addMenu() {
    const Size window = Director::getInstance()->getWinSize();
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    panel->addChild(menu);
    if (mode == kOfferMode) {
        videoButton = MyButton::createWithBuy(kVideoFrame, kFreeFrame);
        if (videoButton) {
            videoButton->setCallback([this](Ref* sender) { watchAdsCallback(sender); });
            videoButton->setPosition(kVideoButtonAt);
            menu->addChild(videoButton);
        }
        buyButton = MyButton::createWithBuy(kBuyFrame, kTenDiamondsFrame);
        if (buyButton) {
            buyButton->setCallback([this](Ref* sender) { buyCallback(sender); });
            buyButton->setPosition(kBuyButtonAt);
            // Only the buy button is disabled at the limit; the video button stays live, and
            // watchAdsCallback tests the limit itself.
            buyButton->setEnabled(UserInfo::getInstance()->buyStrategyTimes < kUnlocksADay);
            menu->addChild(buyButton);
        }
    } else {
        replayButton = MyButton::createWithBuy(kBuyFrame, kReplayFrame);
        if (replayButton) {
            replayButton->setCallback([this](Ref* sender) { replayVideoCallback(sender); });
            replayButton->setPosition(window.width / 2, kReplayButtonY);
            // Hidden until a video has run; afterVideoStopped brings it up.
            replayButton->setVisible(false);
            menu->addChild(replayButton);
        }
    }
    // One close button serves both modes. They differ in that closing the video also clears the
    // wait layer.
    closeButton = MenuItemImage::createWithSpriteFrameNames(kCloseFrame, kClosePressedFrame, [this](Ref* sender) {
        if (mode == kOfferMode) {
            closeOfferHandler(sender);
        } else {
            closeVideoHandler(sender);
        }
    });
    if (!closeButton) {
        return;
    }
    const Size board = kBoardSizes[mode];
    closeButton->setAnchorPoint(Vec2(1, 1));
    // The button's upper right corner sits on the board's: in a 1920 by 1080 window the 1300 by
    // 810 board puts it at 960 + 650 = 1610 and 540 + 405 = 945.
    closeButton->setPosition(window.width / 2 + board.width / 2, window.height / 2 + board.height / 2);
    closeButton->setScale(kCloseScale);
    menu->addChild(closeButton);
}

void StrategyLayer::addVideo() {
    const Size window = Director::getInstance()->getWinSize();
    videoPlayer = VideoPlayer::create();
    videoPlayer->setAnchorPoint(Vec2(0.5f, 0.5f));
    videoPlayer->setPosition(window.width / 2, window.height / 2 - kVideoDrop);
    // The same share of both sides keeps the window's proportions: 1920 by 1080 gives 1344 by 756.
    videoPlayer->setContentSize(Size(window.width * kVideoShare, window.height * kVideoShare));
    videoPlayer->addEventListener(
        [this](Ref* sender, VideoPlayer::EventType type) { videoEventCallback(sender, type); });
    panel->addChild(videoPlayer);
}

void StrategyLayer::addWaitLayer() {
    Scene* running = Director::getInstance()->getRunningScene();
    WaitLayer* wait = running ? WaitLayer::create() : nullptr;
    if (wait) {
        // The wait layer hangs on the running scene, not on this panel, so it does not leave with
        // the panel and is found again by its tag. The same number serves as its z-order.
        running->addChild(wait, kWaitTag, kWaitTag);
    }
}

// Gives the level or the HUD, and null unless a GameScene is running. The panel can also stand
// over the level list, where the same tags might belong to other nodes; the casts guard the type
// as well.
Node* StrategyLayer::scenePart(int tag) const {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!dynamic_cast<GameScene*>(running)) {
        return nullptr;
    }
    Node* part = running->getChildByTag(tag);
    if (tag == GameScene::TAG_MAP) {
        return dynamic_cast<MapLayer*>(part);
    }
    return dynamic_cast<UILayer*>(part);
}

// What is paused here is resumed in onExit, so the two must go on covering the same tags.
void StrategyLayer::onEnter() {
    Layer::onEnter();
    for (int tag : {GameScene::TAG_MAP, GameScene::TAG_UI}) {
        if (Node* part = scenePart(tag)) {
            Global::pause(part);
        }
    }
}

// A video blocker outliving the panel would keep every touch from the next scene.
void StrategyLayer::onExit() {
    Layer::onExit();
    resumeGame();
    for (int tag : {GameScene::TAG_MAP, GameScene::TAG_UI}) {
        if (Node* part = scenePart(tag)) {
            Global::resume(part);
        }
    }
}

void StrategyLayer::moveIn() {
    // The video mode takes its place at once; only the offer slides in.
    if (mode == kVideoMode) {
        panel->setPosition(0, 0);
        return;
    }
    panel->setPosition(0, Director::getInstance()->getWinSize().height);
    panel->runAction(EaseBackOut::create(MoveTo::create(kMoveInSeconds, Vec2::ZERO)));
}

void StrategyLayer::moveOut() {
    // Disabled first, so that no button can be pressed again during the 0.3 s of the slide.
    PanelParts::disableMenus(panel);
    const float height = Director::getInstance()->getWinSize().height;
    // The panel dips slightly before it rises, and the removal runs last in the sequence, once the
    // board is out of view.
    panel->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(kMoveOutSeconds, Vec2(0, height))),
                                      CallFunc::create([this] { removeFromParent(); })));
}

void StrategyLayer::showVideo() {
    // The player exists in the video mode only, so in the offer this call does nothing.
    if (!videoPlayer) {
        return;
    }
    char fileName[64];
    // Map 2, level 5 gives "2-5.mp4". Two ints of up to 11 characters each, with the dash and the
    // ending, fit well within 64.
    std::snprintf(fileName, sizeof fileName, kVideoFileFormat, mapId, levelId);
    // A run that ended before has hidden the player, so it is shown again for a replay.
    videoPlayer->setVisible(true);
    videoPlayer->setURL(ServerAddress::url(std::string(kVideoFolder) + fileName));
    videoPlayer->play();
}

void StrategyLayer::videoEventCallback(Ref*, VideoPlayer::EventType type) {
    AudioEngine* audio = AudioEngine::getInstance();
    switch (type) {
        case VideoPlayer::EventType::PLAYING:
            log("PLAYING");
            // The wait layer stays up until the video really plays, not just until it is asked
            // for.
            if (WaitLayer* wait = PanelParts::runningChild<WaitLayer>(kWaitTag)) {
                wait->removeFromParent();
            }
            // The music is touched only while the setting is on, here and at each resume, so a
            // player who turned it off does not get it back from a video.
            if (musicOn()) {
                audio->pauseBackgroundMusic();
            }
            break;
        // A pause gives the music back but leaves the video on screen, unlike a stop.
        case VideoPlayer::EventType::PAUSED:
            if (musicOn()) {
                audio->resumeBackgroundMusic();
            }
            log("PAUSED");
            break;
        case VideoPlayer::EventType::STOPPED:
            afterVideoStopped("STOPPED");
            break;
        case VideoPlayer::EventType::COMPLETED:
            afterVideoStopped("COMPLETED");
            break;
    }
}

// Shared end of a stopped and a completed video. The replay button is tested because it is missing
// when its pictures are.
void StrategyLayer::afterVideoStopped(const char* logLine) {
    if (musicOn()) {
        AudioEngine::getInstance()->resumeBackgroundMusic();
    }
    videoPlayer->setVisible(false);
    if (replayButton) {
        replayButton->setVisible(true);
    }
    log("%s", logLine);
}

// A replay does not restart the player directly; it goes through the same wait layer and net check
// as the first showing in addBackground.
void StrategyLayer::replayVideoCallback(Ref*) {
    playClick();
    addWaitLayer();
    SynchroizeData::getInstance()->checkNetStrategy();
}

void StrategyLayer::closeOfferHandler(Ref*) {
    playClick();
    moveOut();
}

void StrategyLayer::closeVideoHandler(Ref*) {
    playClick();
    // Closing while the video is still loading would otherwise leave the wait layer behind on the
    // scene.
    if (WaitLayer* wait = PanelParts::runningChild<WaitLayer>(kWaitTag)) {
        wait->removeFromParent();
    }
    moveOut();
}

void StrategyLayer::watchAdsCallback(Ref*) {
    playClick();
    // At the limit the press makes its click and nothing else. Below it this method only starts
    // the check; the unlock itself is left to watchAdsSuccess.
    if (UserInfo::getInstance()->buyStrategyTimes >= kUnlocksADay) {
        return;
    }
    addWaitLayer();
    SynchroizeData::getInstance()->checkNetAd();
}

void StrategyLayer::buyCallback(Ref*) {
    playClick();
    UserInfo* user = UserInfo::getInstance();
    // With 9 diamonds the popup opens, with exactly 10 the purchase goes through. The day's limit
    // is not tested here but rests on addMenu disabling the button.
    if (user->getDiamond() < kPrice) {
        if (NotEnough* popup = NotEnough::create(kPopupKindDiamonds)) {
            const Size window = Director::getInstance()->getWinSize();
            popup->setPosition(window.width / 2, window.height / 2);
            addChild(popup, kPopupZOrder);
        }
        return;
    }
    unlock(true);
}

void StrategyLayer::watchAdsSuccess(float) {
    // The touch blocker goes first, so touches work again whether or not the unlock can be stored.
    resumeGame();
    unlock(false);
}

// The diamonds, the walkthrough and the day's count are one change over both files; the
// profile keeps the unlock only once it is stored, and the offer stays up when it is not.
void StrategyLayer::unlock(bool paidWithDiamonds) {
    UserInfo* user = UserInfo::getInstance();
    // From 25 diamonds a purchase leaves 15, while a video leaves 25.
    const int diamonds = user->getDiamond() - (paidWithDiamonds ? kPrice : 0);
    const int times = user->buyStrategyTimes + 1;
    const std::string today = Global::getCurrentTime();
    // The list has to hold the new entry before it is turned into text. It is the one part of the
    // profile changed ahead of the store, so a single pop_back undoes it on failure.
    user->ownedStrategies.push_back({mapId, levelId});
    const std::string strategy = user->convertStrategeListToString();
    const bool stored = MySqlite::getInstance()->storeChange([&] {
        MySqlite* db = MySqlite::getInstance();
        if (paidWithDiamonds) {
            // After a video the balance is the same, so the database value is left alone.
            db->setDiamondNum(diamonds);
        }
        db->setStrategyInfo(strategy);
        db->setBuyStrategyTimes(times, today);
    });
    if (!stored) {
        user->ownedStrategies.pop_back();
        Global::showInfo(Global::readXml(kNotSavedTextId));
        return;
    }
    // The profile gets the very values that were stored, worked out once above, so memory and
    // database agree.
    user->setDiamond(diamonds);
    user->buyStrategyTimes = times;
    user->lastBuyStrategyTime = today;
    Global::showInfo(Global::readXml(kUnlockedTextId));
    moveOut();
    // When the offer was opened from the level list, that level loses its buy mark at once.
    // Elsewhere the lookup gives null and the step is skipped.
    if (auto* levels = PanelParts::runningChild<ChooseLevelLayer>(kLevelChoiceTag)) {
        levels->setBuyNodeVisible(levelId, false);
    }
    Analytics* analytics = Analytics::getInstance();
    // A purchase is reported with its price of 10, a video as a bonus at price 0.
    if (paidWithDiamonds) {
        analytics->buy(kStrategyItem, 1, kPrice);
    } else {
        analytics->bonus(kStrategyItem, 1, 0, kVideoBonusSource);
    }
}

// A second call keeps the blocker already in place, so there is never more than one to remove. The
// reference is held until resumeGame.
void StrategyLayer::pauseGame() {
    if (pauseListener) {
        return;
    }
    pauseListener = PanelParts::swallowAllListener();
    pauseListener->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(pauseListener, kAdBlockerPriority);
}

// Does nothing without a blocker, so onExit can call it even after watchAdsSuccess has done so.
void StrategyLayer::resumeGame() {
    if (!pauseListener) {
        return;
    }
    Director::getInstance()->getEventDispatcher()->removeEventListener(pauseListener);
    pauseListener->release();
    pauseListener = nullptr;
}

// Only tells the player; the counter, the diamonds and the list of walkthroughs stay as they were.
void StrategyLayer::showAdFailTip(float) { Global::showInfo(Global::readXml(kAdFailTextId)); }

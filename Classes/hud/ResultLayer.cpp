/*
 * Shows the result of a won level on a board that drops in from above, with score, best score,
 * balls and the buttons that lead on. init() builds everything as children of resultBoard, and
 * moveIn() has to be called afterwards to bring the board into view. The level is paused from
 * onEnter() to onExit(). The video button starts an ad check behind a wait layer; pauseGame() and
 * resumeGame() block and free touches around a video, and watchAdsSuccess() books the extra balls.
 * The other buttons replace the scene or lay the level list over it.
 */
#include "hud/ResultLayer.h"

#include <cstdio>
#include <new>

#include "actions/EaseBackOut.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/MyButton.h"
#include "core/MyMenuItem.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "data/SynchroizeData.h"
#include "hud/PanelParts.h"
#include "hud/WaitLayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "menus/StartLoadingScene.h"
#include "nodes/Label.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "platform/analytics/Analytics.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/ChooseMapScene.h"
#include "worldmap/LoadingScene.h"

using namespace engine;

namespace {

const char* const kButtonSound = "sound/s024.mp3";
const char* const kWinJingle = "bgm/bgm-win.mp3";
const char* const kCandleSound = "sound/s029.mp3";

// The board of each map's world, by map id.
const char* const kBoardImages[] = {"ui/u1006.png", "ui/u1006.png", "ui/u1007.png", "ui/u1008.png",
                                    "ui/u1009.png", "ui/u1006.png", "ui/u1007.png", "ui/u1009.png",
                                    "ui/u1008.png", "ui/u1006.png", "ui/u1009.png"};
// The two map tables have 11 entries, with index 0 standing for no map, so ids from 1 to 10 index
// them directly. A new map needs an entry in both.
constexpr int kMapCount = 10;
// The last level of each map, by map id.
constexpr int kLastLevels[] = {0, 4, 5, 6, 4, 6, 5, 5, 6, 5, 8};

const Vec2 kBoardRest(1083.5f, 804.5f);
constexpr float kMoveInSeconds = 0.6f;

const char* const kCaptionsFrame = "u0005.png";
constexpr float kCaptionsRise = 200;
const char* const kDigitsImage = "number/u0000.png";
constexpr int kDigitWidth = 35;
constexpr int kDigitHeight = 50;
// The digits image is cut into cells counted from '0'. The semicolon lies 11 places after '0' in
// the character set, so it picks the twelfth cell.
const char* const kLevelFormat = "%d;%d";
constexpr float kLevelIndent = 60;
const char* const kScoreFont = "fonts/JDJYX.TTF";
constexpr float kScoreFontSize = 65;
const Color4B kScoreColor(0, 162, 232, 255);
constexpr int kScoreOutline = 2;
constexpr float kScoreLift = 16;
constexpr float kScoreDividend = 1800;
const char* const kBallFrame = "u0205.png";
constexpr float kBallGap = 20;
constexpr float kBallDrop = 50;
const char* const kOrnamentFrame = "u0004.png";

const char* const kReplayFrame = "u0111.png";
const char* const kNextFrame = "u0101.png";
const char* const kHomeFrame = "u0141.png";
constexpr float kWinMenuY = 300;
constexpr float kButtonPadding = 100;
// The next button draws the eye: it pulses between these scales.
constexpr float kNextScale = 1.35f;
constexpr float kNextPulseScale = 1.5f;
constexpr float kNextPulseSeconds = 0.3f;

const char* const kVideoFrame = "video.png";
const char* const kDoubleRewardFrame = "doublereward.png";
const Vec2 kVideoButtonAt(1360, 730);
constexpr float kDoubleRewardDrop = 80;
// Compared with the count of the day: after the third reward a new panel comes without the video
// button.
constexpr int kMostRewardsADay = 3;

const char* const kCandleFrame = "u1011.png";
const Vec2 kCandleAt(160, 455);
const char* const kCandleFlames[] = {"Effect/019.plist", "Effect/020.plist"};

constexpr int kAdBlockerPriority = -5;
constexpr int kWaitTag = 1000;
constexpr int kLevelChoiceTag = 10;
constexpr int kLevelChoiceZOrder = 11;
constexpr int kLevelChoiceMode = 1;
constexpr int kMapChoiceMode = 1;
constexpr int kMenuLoadingMode = 0;
constexpr int kAdFailTextId = 87;
constexpr int kDoubleRewardTextId = 86;
const char* const kBallItem = "ball";
constexpr int kVideoBonusSource = 3;
const char* const kDayStart = " 00:00:00";

}  // namespace

ResultLayer* ResultLayer::create(int mapId, int levelId, int time, int best, int balls) {
    auto* layer = new (std::nothrow) ResultLayer();
    if (layer != nullptr && layer->init(mapId, levelId, time, best, balls)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Faster play scores higher: 45 seconds give 1800 / 45 = 40, and 47 seconds give 38.29, cut to 38.
// Above 1800 seconds the score is 0, as it is for a time of 0 or less, which also avoids dividing
// by zero.
int ResultLayer::scoreOf(int seconds) {
    return seconds > 0 ? static_cast<int>(kScoreDividend / static_cast<float>(seconds)) : 0;
}

// Map 3 ends at level 6, so (3, 6) is true and (3, 5) is false. The range test comes first because
// the id indexes the table.
bool ResultLayer::isLastLevel(int mapId, int levelId) {
    return mapId >= 1 && mapId <= kMapCount && levelId == kLastLevels[mapId];
}

bool ResultLayer::init(int mapId, int levelId, int time, int best, int balls) {
    if (!Layer::init()) {
        return false;
    }
    // Kept for watchAdsSuccess(), which adds this number to the player's balls.
    rewardBalls = balls;
    playTime = time;
    bestTime = best;
    // Must run before addWinMenu(), which reads the day's count to decide on the video button;
    // yesterday's count would hide it.
    checkIsWinRewardNextDay();
    Global::playEffect(kWinJingle);
    PanelParts::addDimmer(this);
    // Comes before all the parts that hang on the board: they are placed by its size and move with
    // it.
    addBoard(mapId);
    addNumbers(mapId, levelId, time, best, balls);
    addOrnament();
    addWinMenu(resultBoard);
    addCandle();
    swallowTouches();
    Analytics::getInstance()->finishLevel(PanelParts::levelKey(mapId, levelId));
    return true;
}

// A board whose picture is missing still carries the buttons, so the level can be left.
void ResultLayer::addBoard(int mapId) {
    // An id out of range shows the picture at index 0 instead of reading past the table.
    const bool known = mapId >= 1 && mapId <= kMapCount;
    resultBoard = Sprite::create(kBoardImages[known ? mapId : 0]);
    if (!resultBoard) {
        resultBoard = Sprite::create();
    }
    const Size window = Director::getInstance()->getWinSize();
    // Starts just above the window. With a window 1536 high and a board 1200 high the centre is at
    // 2136, so the lower edge touches 1536. The x is already the final one, which makes the later
    // move purely vertical.
    resultBoard->setPosition(kBoardRest.x, window.height + resultBoard->getContentSize().height / 2);
    addChild(resultBoard);
}

void ResultLayer::addNumbers(int mapId, int levelId, int time, int best, int balls) {
    const Size board = resultBoard->getContentSize();
    Sprite* captions = Sprite::createWithSpriteFrameName(kCaptionsFrame);
    // The common reference point of all rows: the captions end here on their right side, and the
    // values begin here or further right.
    const Vec2 at(board.width / 2, board.height / 2 + kCaptionsRise);
    // The rows are fractions of this height. At 450 the level stands 200 above the reference
    // point, the score 50 + 16 = 66 above, and the best score 200 below. Without the captions it
    // is 0, and the values are still shown.
    const float captionsHeight = captions ? captions->getContentSize().height : 0;
    if (captions) {
        captions->setAnchorPoint(Vec2(1, 0.5f));
        captions->setPosition(at);
        resultBoard->addChild(captions);
    }

    char text[32];
    std::snprintf(text, sizeof text, kLevelFormat, mapId, levelId);
    levelLabel = Label::createWithCharMap(text, kDigitsImage, kDigitWidth, kDigitHeight, '0');
    levelLabel->setAnchorPoint(Vec2(0, 0.5f));
    levelLabel->setPosition(at.x + kLevelIndent, at.y + captionsHeight * 4 / 9);
    resultBoard->addChild(levelLabel);

    scoreLabel = addScoreLabel(scoreOf(time), Vec2(at.x, at.y + captionsHeight / 9 + kScoreLift));
    for (int i = 0; i < balls; ++i) {
        Sprite* ball = Sprite::createWithSpriteFrameName(kBallFrame);
        // All balls use the same frame, so one failure means the rest would fail too.
        if (!ball) {
            break;
        }
        const float width = ball->getContentSize().width;
        // Centres the balls in a row with 20 between them. For a width of 60 the first is at 20 +
        // 30 = 50 and the second at 40 + 90 = 130, a step of width plus gap. With 0 balls the loop
        // adds nothing.
        ball->setPosition(at.x + kBallGap * static_cast<float>(i + 1) + width * static_cast<float>(2 * i + 1) / 2,
                          at.y - kBallDrop);
        resultBoard->addChild(ball);
    }
    bestLabel = addScoreLabel(scoreOf(best), Vec2(at.x, at.y - captionsHeight * 4 / 9));
}

void ResultLayer::addOrnament() {
    Sprite* ornament = Sprite::createWithSpriteFrameName(kOrnamentFrame);
    if (!ornament) {
        return;
    }
    const Size size = ornament->getContentSize();
    // Lets the ornament hang over the top left corner: at a width of 300 its centre is at 100, so
    // 50 of it, a sixth, lies outside the board. The height works the same way.
    ornament->setPosition(size.width / 3, resultBoard->getContentSize().height - size.height / 3);
    resultBoard->addChild(ornament);
}

Label* ResultLayer::addScoreLabel(int score, const Vec2& position) {
    Label* label = Label::createWithTTF(std::to_string(score), kScoreFont, kScoreFontSize, Size::ZERO,
                                        TextHAlignment::LEFT, TextVAlignment::TOP);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setTextColor(kScoreColor);
    label->enableOutline(kScoreColor, kScoreOutline);
    label->setPosition(position);
    resultBoard->addChild(label);
    return label;
}

void ResultLayer::addWinMenu(Sprite* board) {
    MenuItemImage* replay = PanelParts::imageItem(kReplayFrame, [this](Ref* sender) { replayCallback(sender); });
    MyMenuItem* next = PanelParts::highlightItem(kNextFrame, [this](Ref* sender) { nextCallback(sender); });
    MyMenuItem* home = PanelParts::highlightItem(kHomeFrame, [this](Ref* sender) { homeCallback(sender); });
    winMenu = Menu::create();
    // A missing picture costs only its own button; the others are still added and lined up. The
    // casts give the three pointers the common type the list needs.
    for (MenuItem* item :
         {static_cast<MenuItem*>(replay), static_cast<MenuItem*>(next), static_cast<MenuItem*>(home)}) {
        if (item) {
            winMenu->addChild(item);
        }
    }
    if (next) {
        // Set before the pulse starts, which returns to this scale every 0.6 seconds, so neither
        // the start nor a repeat jumps.
        next->setScale(kNextScale);
        next->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kNextPulseSeconds, kNextPulseScale),
                                                               ScaleTo::create(kNextPulseSeconds, kNextScale))));
    }
    winMenu->setPosition(board->getContentSize().width / 2, kWinMenuY);
    winMenu->alignItemsHorizontallyWithPadding(kButtonPadding);
    board->addChild(winMenu);
    if (UserInfo::getInstance()->winRewardTimes < kMostRewardsADay) {
        addVideoMenu(board);
    }
}

void ResultLayer::addVideoMenu(Sprite* board) {
    MyButton* video = MyButton::create(kVideoFrame);
    if (!video) {
        return;
    }
    video->setCallback([this](Ref* sender) { watchAdsCallback(sender); });
    video->setPosition(kVideoButtonAt);
    const Size button = video->getContentSize();
    // A child of the button, so the caption moves and scales with it; a missing caption leaves the
    // button usable.
    PanelParts::addFrame(video, kDoubleRewardFrame, Vec2(button.width / 2, button.height / 2 - kDoubleRewardDrop));
    Menu* menu = Menu::create(video);
    menu->setPosition(Vec2::ZERO);
    // A menu of its own with a tag, so watchAdsSuccess() can take the button away and leave
    // winMenu untouched.
    board->addChild(menu, 0, kVideoMenuTag);
}

void ResultLayer::addCandle() {
    PanelParts::addFrame(resultBoard, kCandleFrame, kCandleAt);
    if (UserInfo::getInstance()->isPlayEffectMusic()) {
        // The sound is started to loop and does not end by itself, so the id is kept for the
        // destructor to stop it.
        candleSoundId = AudioEngine::getInstance()->playEffect(kCandleSound, true);
    }
    // Gathers the flames at the candle's place. It is added even when the candle's picture or a
    // flame's file is missing.
    candleNode = Node::create();
    candleNode->setPosition(kCandleAt);
    resultBoard->addChild(candleNode);
    for (const char* flame : kCandleFlames) {
        if (ParticleSystem* particles = ParticleSystem::create(flame)) {
            candleNode->addChild(particles);
        }
    }
}

void ResultLayer::swallowTouches() {
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        PanelParts::swallowAllListener(), this);
}

// The candle's sound was started only while effects were on.
ResultLayer::~ResultLayer() {
    if (candleSoundId != 0) {
        AudioEngine::getInstance()->stopEffect(candleSoundId);
    }
}

void ResultLayer::onEnter() {
    Layer::onEnter();
    AudioEngine* audio = AudioEngine::getInstance();
    // Music that is switched off or already silent is left alone.
    if (UserInfo::getInstance()->isPlayBgMusic() && audio->isBackgroundMusicPlaying()) {
        audio->stopBackgroundMusic(false);
    }
    if (Node* level = mapLayer()) {
        Global::pause(level);
    }
}

// A video blocker outliving the panel would keep every touch from the next scene.
void ResultLayer::onExit() {
    Layer::onExit();
    resumeGame();
    if (Node* level = mapLayer()) {
        Global::resume(level);
    }
}

// Found through the parent, so panel and map have to be children of the same scene. It gives null
// without a parent or when the tagged child is no MapLayer, and pausing and resuming are then
// skipped.
Node* ResultLayer::mapLayer() const {
    Node* scene = getParent();
    return scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
}

// Brings the board to its rest in 0.6 seconds; the easing carries it slightly past that point and
// back.
void ResultLayer::moveIn() { resultBoard->runAction(EaseBackOut::create(MoveTo::create(kMoveInSeconds, kBoardRest))); }

void ResultLayer::pauseGame() {
    // At most one blocker exists at a time, so a single resumeGame() is enough after repeated
    // calls.
    if (adTouchBlocker) {
        return;
    }
    adTouchBlocker = PanelParts::swallowAllListener();
    // The layer's own reference keeps the pointer valid until resumeGame() has removed the
    // listener and releases it. The listener has a fixed priority and belongs to no node, so it
    // does not go away with the panel.
    adTouchBlocker->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(adTouchBlocker,
                                                                                     kAdBlockerPriority);
}

void ResultLayer::resumeGame() {
    if (!adTouchBlocker) {
        return;
    }
    Director::getInstance()->getEventDispatcher()->removeEventListener(adTouchBlocker);
    adTouchBlocker->release();
    // Null marks that no blocker is up, which lets watchAdsSuccess() and onExit() both call this
    // in any order.
    adTouchBlocker = nullptr;
}

void ResultLayer::showAdFailTip(float) { Global::showInfo(Global::readXml(kAdFailTextId)); }

// Only the counter of the day is reset; the day stays, so the stored date still tells when
// the last reward was.
void ResultLayer::checkIsWinRewardNextDay() {
    UserInfo* user = UserInfo::getInstance();
    // With a count of 0 there is nothing to reset, which saves writing to the database.
    if (user->winRewardTimes == 0) {
        return;
    }
    // Both dates get the same time of day, so only the day decides. Only an answer of -1, the
    // stored day being the earlier one, resets the count; the same day keeps it.
    if (Global::compareDate(user->lastWinRewardTime + kDayStart, Global::getCurrentTime() + kDayStart) != -1) {
        return;
    }
    user->winRewardTimes = 0;
    MySqlite::getInstance()->storeChange(
        [user] { MySqlite::getInstance()->setWinRewardTimes(0, user->lastWinRewardTime); });
}

// The balls and the day's count are one change over both files, kept in the profile only once
// stored; the video button stays when they were not, so the reward is not lost.
void ResultLayer::watchAdsSuccess(float) {
    // Done before the early return below, so touches come back whether or not the reward could be
    // stored.
    resumeGame();
    UserInfo* user = UserInfo::getInstance();
    const int times = user->winRewardTimes + 1;
    const std::string today = Global::getCurrentTime();
    const int balls = user->getBall() + rewardBalls;
    // The new values are worked out first, so the database and, after success, the profile get the
    // same ones. With 5 balls owned, 2 from this win and one reward so far today, 7 balls and a
    // count of 2 are stored.
    const bool stored = MySqlite::getInstance()->storeChange([&] {
        MySqlite* db = MySqlite::getInstance();
        db->setBallNum(balls);
        db->setWinRewardTimes(times, today);
    });
    if (!stored) {
        Global::showInfo(Global::readXml(kNotSavedTextId));
        return;
    }
    user->winRewardTimes = times;
    user->lastWinRewardTime = today;
    user->ball = balls;
    resultBoard->removeChildByTag(kVideoMenuTag, true);
    Global::showInfo(Global::readXml(kDoubleRewardTextId));
    // Reported only for a reward that was stored, since the failed case has returned above.
    Analytics::getInstance()->bonus(kBallItem, rewardBalls, 0, kVideoBonusSource);
}

void ResultLayer::watchAdsCallback(Ref*) {
    Global::playEffect(kButtonSound);
    // The wait layer goes up first, so it already covers the scene when the check starts.
    addWaitLayer();
    SynchroizeData::getInstance()->checkNetAd();
}

void ResultLayer::addWaitLayer() {
    Scene* running = Director::getInstance()->getRunningScene();
    WaitLayer* wait = running ? WaitLayer::create() : nullptr;
    if (wait) {
        // It hangs on the running scene and not on this panel. The value 1000 serves as z-order
        // and as tag, and puts it above the level list's 11.
        running->addChild(wait, kWaitTag, kWaitTag);
    }
}

void ResultLayer::replayCallback(Ref*) {
    Global::playEffect(kButtonSound);
    // When the loading scene cannot be made, the panel stays and the button can be tapped again.
    if (LoadingScene* loading = LoadingScene::create()) {
        Director::getInstance()->replaceScene(loading);
    }
}

void ResultLayer::homeCallback(Ref*) {
    Global::playEffect(kButtonSound);
    if (StartLoadingScene* loading = StartLoadingScene::create(kMenuLoadingMode)) {
        Director::getInstance()->replaceScene(loading);
    }
}

// The board is emptied at once; the candle's sound goes on until the panel goes.
void ResultLayer::nextCallback(Ref*) {
    Global::playEffect(kButtonSound);
    resultBoard->removeAllChildren();
    // The pointers cleared here led to nodes on the board, which have just been removed, so none
    // of them may be used any more.
    winMenu = nullptr;
    levelLabel = nullptr;
    scoreLabel = nullptr;
    bestLabel = nullptr;
    candleNode = nullptr;
    // init() does not keep its map and level, so they are read from the profile's current play.
    const UserInfo* user = UserInfo::getInstance();
    const int mapId = user->getPlayMapId();
    const int levelId = user->getPlayLevelId();
    if (mapId < 1 || mapId > kMapCount) {
        return;
    }
    // On map 1, whose last level is 4, finishing level 4 leads to the map choice and finishing
    // level 3 to the map's level list.
    if (isLastLevel(mapId, levelId)) {
        goToMapChoose();
    } else {
        goToLevelChoose(mapId);
    }
}

void ResultLayer::goToMapChoose() {
    if (ChooseMapScene* map = ChooseMapScene::create(kMapChoiceMode)) {
        Director::getInstance()->replaceScene(map);
    }
}

void ResultLayer::goToLevelChoose(int mapId) {
    Node* scene = getParent();
    ChooseLevelLayer* levels = scene ? ChooseLevelLayer::create(kLevelChoiceMode, mapId) : nullptr;
    if (!levels) {
        return;
    }
    // The list is added beside this panel and not in its place. The panel stays in the scene, so
    // onExit() has not run and the level remains paused underneath.
    scene->addChild(levels, kLevelChoiceZOrder, kLevelChoiceTag);
    levels->light();
}

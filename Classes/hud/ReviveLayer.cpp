/*
 * Builds the panel of a lost level over the running scene and turns each of its buttons into a way
 * out of that level. init hangs an empty holder on the dimmed layer and fills it for
 * kLastDeathType only; the board starts above the window and stays there until moveIn is called.
 * onEnter and onExit pause and resume the HUD as a pair. Replay, home and shop replace the whole
 * scene, while the level list takes the board's place within the same scene. Each of these ways
 * also calls sendPlayLevelFailure.
 */
#include "hud/ReviveLayer.h"

#include <cstdio>
#include <new>

#include "actions/CallFunc.h"
#include "actions/EaseBackOut.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "core/MyButton.h"
#include "core/MyMenuItem.h"
#include "core/UserInfo.h"
#include "hud/PanelParts.h"
#include "hud/UILayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "menus/StartLoadingScene.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "stage/GameScene.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/LoadingScene.h"

using namespace engine;

namespace {

const char* const kButtonSound = "sound/s024.mp3";
const char* const kLostJingle = "bgm/bgm-lost.mp3";
constexpr float kMoveInSeconds = 0.4f;

const char* const kBoardFrame = "u3024_1465x974.png";
// The positions below are in the board's own space, counted from its lower left corner; only
// kReplayOffset.x counts from the board's middle.
const Size kBoardSize(1465, 970);
const char* const kDividerFrame = "bar01.png";
constexpr float kDividerMargin = 24;
const char* const kTitleFrame = "u0002.png";
// With kCatPicture, 30, the format gives "u3030.png".
const char* const kCatFrameFormat = "u30%d.png";
constexpr int kCatPicture = 30;
constexpr float kCatScale = 0.6f;
const Vec2 kCatAt(1107, 550);
const char* const kCaptionFrame = "catdesc.png";
const Vec2 kCaptionAt(1107, 800);

const char* const kLevelListFrame = "u0103.png";
const Vec2 kLevelListAt(380, 80);
const char* const kReplayFrame = "u0111.png";
const Vec2 kReplayOffset(15, 130);
const char* const kHomeFrame = "u0141.png";
const Vec2 kHomeAt(1117, 80);
const char* const kShopFrame = "shopbtn.png";
const Vec2 kShopAt(1117, 280);
// The replay button draws the eye: it pulses between these scales.
constexpr float kReplayScale = 1.35f;
constexpr float kReplayPulseScale = 1.5f;
// Length of one half of the pulse: 0.3 s up to 1.5 and 0.3 s back to 1.35.
constexpr float kReplayPulseSeconds = 0.3f;
constexpr float kFadeSeconds = 0.3f;

constexpr int kLevelChoiceMode = 1;
constexpr int kLevelChoiceTag = 10;
constexpr int kLevelChoiceZOrder = 11;
constexpr int kMenuLoadingMode = 0;
constexpr int kShopLoadingMode = 1;

}  // namespace

// The layer comes back autoreleased, so the caller must add it to a parent or retain it. A failed
// allocation and a failed init both end in null.
ReviveLayer* ReviveLayer::create(int type) {
    auto* layer = new (std::nothrow) ReviveLayer();
    if (layer != nullptr && layer->init(type)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// A type other than kLastDeathType gets the dimmer, an empty holder and the touch blocker, and
// panelMenu stays null.
bool ReviveLayer::init(int type) {
    if (!Layer::init()) {
        return false;
    }
    panelType = type;
    PanelParts::addDimmer(this);
    panelHolder = Node::create();
    addChild(panelHolder);
    if (panelType == kLastDeathType) {
        addGoToShopNode();
    }
    swallowTouches();
    return true;
}

// A board whose frame is missing still carries the buttons, so the level can be left.
void ReviveLayer::addGoToShopNode() {
    // Played as an effect and not as music, so stopping the background music in onEnter does not
    // cut it off.
    Global::playEffect(kLostJingle);
    Node* board = NineSliceSprite::createWithSpriteFrameName(kBoardFrame);
    if (!board) {
        board = Node::create();
        // A plain node is anchored at its lower left corner, a sprite at its centre. With the
        // anchor moved, the buttons land in the same place on either kind of board.
        board->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    board->setContentSize(kBoardSize);
    panelHolder->addChild(board);
    const Size window = Director::getInstance()->getWinSize();
    panelHolder->setContentSize(kBoardSize);
    // The board is centred on the holder's origin, so half its height, 485, above the window's top
    // edge is just enough to hide it.
    panelHolder->setPosition(window.width / 2, window.height + kBoardSize.height / 2);

    if (Sprite* divider =
            PanelParts::addFrame(board, kDividerFrame, Vec2(kBoardSize.width / 2, kBoardSize.height / 2))) {
        // The divider is stretched to the board's height less the margin, 970 - 24 = 946; a frame
        // 473 high would get a scale of 2.
        divider->setScaleY((kBoardSize.height - kDividerMargin) / divider->getContentSize().height);
    }
    PanelParts::addFrame(board, kTitleFrame, Vec2(kBoardSize.width / 2, kBoardSize.height));
    char catFrame[32];
    std::snprintf(catFrame, sizeof catFrame, kCatFrameFormat, kCatPicture);
    if (Sprite* cat = PanelParts::addFrame(board, catFrame, kCatAt)) {
        cat->setScale(kCatScale);
    }
    PanelParts::addFrame(board, kCaptionFrame, kCaptionAt);
    addMenu(board);
}

void ReviveLayer::addMenu(Node* board) {
    panelMenu = Menu::create();
    // With the menu at zero, the item positions count from the board's lower left corner. An item
    // whose picture is missing is left out and the others are still added.
    panelMenu->setPosition(Vec2::ZERO);
    board->addChild(panelMenu);
    if (MyMenuItem* levels = PanelParts::highlightItem(kLevelListFrame, [this](Ref* s) { chooseLevelCallback(s); })) {
        levels->setPosition(kLevelListAt);
        panelMenu->addChild(levels);
    }
    if (MenuItemImage* replay = PanelParts::imageItem(kReplayFrame, [this](Ref* s) { replayCallback(s); })) {
        // 1465 / 2 + 15 = 747.5 across and 130 up.
        replay->setPosition(kBoardSize.width / 2 + kReplayOffset.x, kReplayOffset.y);
        replay->setScale(kReplayScale);
        // The pulse ends each round at kReplayScale, the scale set just before, so it repeats
        // without a jump.
        replay->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(kReplayPulseSeconds, kReplayPulseScale),
                                                   ScaleTo::create(kReplayPulseSeconds, kReplayScale))));
        panelMenu->addChild(replay);
    }
    if (MyMenuItem* home = PanelParts::highlightItem(kHomeFrame, [this](Ref* s) { homeCallback(s); })) {
        home->setPosition(kHomeAt);
        panelMenu->addChild(home);
    }
    if (MyButton* shop = MyButton::create(kShopFrame)) {
        shop->setCallback([this](Ref* s) { shopCallback(s); });
        shop->setPosition(kShopAt);
        panelMenu->addChild(shop);
    }
}

void ReviveLayer::swallowTouches() {
    // The listener is tied to this layer's place in the scene: the menu lies in front and gets its
    // touches first, and what lies behind gets none. It goes away with the layer.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        PanelParts::swallowAllListener(), this);
}

void ReviveLayer::onEnter() {
    Layer::onEnter();
    AudioEngine* audio = AudioEngine::getInstance();
    // The music is stopped, not paused, and onExit does not start it again.
    if (panelType == kLastDeathType && UserInfo::getInstance()->isPlayBgMusic() && audio->isBackgroundMusicPlaying()) {
        audio->stopBackgroundMusic(false);
    }
    // The HUD is looked up again on entering and on leaving, so a scene without one skips both
    // steps.
    if (auto* hud = PanelParts::runningChild<UILayer>(GameScene::TAG_UI)) {
        Global::pause(hud);
    }
}

void ReviveLayer::onExit() {
    Layer::onExit();
    if (auto* hud = PanelParts::runningChild<UILayer>(GameScene::TAG_UI)) {
        Global::resume(hud);
    }
}

// The move runs a little past the centre and settles back within 0.4 s.
void ReviveLayer::moveIn() {
    const Size window = Director::getInstance()->getWinSize();
    panelHolder->runAction(
        EaseBackOut::create(MoveTo::create(kMoveInSeconds, Vec2(window.width / 2, window.height / 2))));
}

void ReviveLayer::chooseLevelCallback(Ref*) {
    Global::playEffect(kButtonSound);
    // The menus go dead before the fade, so a second press in those 0.3 s cannot start another way
    // out.
    PanelParts::disableMenus(panelHolder);
    panelHolder->runAction(
        Sequence::create(FadeOut::create(kFadeSeconds), CallFunc::create([this] { fail_chooseLevelAppear(); })));
    PanelParts::sendPlayLevelFailure();
}

// The holder passes no opacity on, so the board stays whole until it goes.
void ReviveLayer::fail_chooseLevelAppear() {
    // The menu goes with the board, so the pointer to it is cleared at once and getPanelMenu
    // cannot return a deleted node.
    panelHolder->removeAllChildren();
    panelMenu = nullptr;
    Node* scene = getParent();
    ChooseLevelLayer* levels =
        scene ? ChooseLevelLayer::create(kLevelChoiceMode, UserInfo::getInstance()->getPlayMapId()) : nullptr;
    if (!levels) {
        return;
    }
    // The list becomes a sibling of this layer, not a child. This layer stays in the scene, so the
    // HUD remains paused behind the list.
    scene->addChild(levels, kLevelChoiceZOrder, kLevelChoiceTag);
    levels->light();
}

void ReviveLayer::replayCallback(Ref*) {
    Global::playEffect(kButtonSound);
    if (LoadingScene* loading = LoadingScene::create()) {
        Director::getInstance()->replaceScene(loading);
    }
    PanelParts::sendPlayLevelFailure();
}

void ReviveLayer::homeCallback(Ref*) {
    Global::playEffect(kButtonSound);
    // Home and shop go through the same loading scene; only the mode, 0 here and 1 for the shop,
    // tells them apart.
    if (StartLoadingScene* loading = StartLoadingScene::create(kMenuLoadingMode)) {
        Director::getInstance()->replaceScene(loading);
    }
    PanelParts::sendPlayLevelFailure();
}

void ReviveLayer::shopCallback(Ref*) {
    Global::playEffect(kButtonSound);
    if (StartLoadingScene* loading = StartLoadingScene::create(kShopLoadingMode)) {
        Director::getInstance()->replaceScene(loading);
    }
    PanelParts::sendPlayLevelFailure();
}

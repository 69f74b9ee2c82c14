/*
 * Puts a pause panel with three buttons over a running level. The freezing is tied to the layer's
 * stay in the scene: onEnter() pauses map and HUD, onExit() resumes them, and the callbacks only
 * decide how the layer leaves or what comes on top of it. Choosing the level list runs in two
 * steps, a fade of the buttons and then chooseLevelAppear(). The list and home buttons also report
 * the level as given up.
 */
#include "hud/PauseLayer.h"

#include <new>

#include "actions/CallFuncN.h"
#include "actions/FadeOut.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/Global.h"
#include "core/MyMenuItem.h"
#include "core/UserInfo.h"
#include "hud/PanelParts.h"
#include "hud/UILayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "menus/StartLoadingScene.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "ui/Menu.h"
#include "worldmap/ChooseLevelLayer.h"

using namespace engine;

namespace {

const char* const kLevelListFrame = "u0103.png";
const char* const kResumeFrame = "u0121.png";
const char* const kHomeFrame = "u0141.png";
const char* const kButtonSound = "sound/s024.mp3";
constexpr float kButtonPadding = 100;
// The resume button draws the eye: it pulses between these scales.
constexpr float kResumeScale = 1.35f;
constexpr float kResumePulseScale = 1.5f;
constexpr float kResumePulseSeconds = 0.3f;
constexpr float kFadeSeconds = 0.3f;
constexpr int kLevelChoiceMode = 1;
constexpr int kLevelChoiceTag = 10;
constexpr int kLevelChoiceZOrder = 11;
constexpr int kMenuMode = 0;

// Null when either sprite is missing; addButtons() turns that into a failed init(), and create()
// then deletes the layer.
MyMenuItem* button(const char* frame, const MenuCallback& callback) {
    MyMenuItem* item = MyMenuItem::create();
    Sprite* normal = Sprite::createWithSpriteFrameName(frame);
    Sprite* selected = Sprite::createWithSpriteFrameName(frame);
    if (!item || !normal || !selected) {
        return nullptr;
    }
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setCallback(callback);
    return item;
}

}  // namespace

PauseLayer* PauseLayer::create() {
    auto* layer = new (std::nothrow) PauseLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Without its buttons the panel would lock the level for good.
bool PauseLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    PanelParts::addDimmer(this);
    if (!addButtons()) {
        return false;
    }
    swallowTouches();
    return true;
}

bool PauseLayer::addButtons() {
    MyMenuItem* levelList = button(kLevelListFrame, [this](Ref* sender) { chooseLevelCallback(sender); });
    MyMenuItem* resume = button(kResumeFrame, [this](Ref* sender) { resumeCallback(sender); });
    MyMenuItem* home = button(kHomeFrame, [this](Ref* sender) { homeCallback(sender); });
    if (!levelList || !resume || !home) {
        return false;
    }
    resume->setScale(kResumeScale);
    // Each half takes 0.3 seconds, so a full pulse lasts 0.6. It ends at the scale set just above,
    // so the loop repeats without a jump.
    resume->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kResumePulseSeconds, kResumePulseScale),
                                                             ScaleTo::create(kResumePulseSeconds, kResumeScale))));
    buttonMenu = Menu::create(levelList, resume, home);
    buttonMenu->alignItemsHorizontallyWithPadding(kButtonPadding);
    addChild(buttonMenu);
    return true;
}

void PauseLayer::swallowTouches() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Takes what the buttons leave over: they are drawn above the layer and get their touches
    // first.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void PauseLayer::onEnter() {
    Layer::onEnter();
    // Map and HUD are looked up separately, so a scene with only one of them still gets that one
    // paused.
    if (auto* level = PanelParts::runningChild<MapLayer>(GameScene::TAG_MAP)) {
        Global::pause(level);
    }
    if (auto* hud = PanelParts::runningChild<UILayer>(GameScene::TAG_UI)) {
        Global::pause(hud);
    }
}

void PauseLayer::onExit() {
    Layer::onExit();
    Node* scene = getParent();
    // Searched in the parent rather than in the running scene, so the map is found even when
    // another scene is running.
    if (auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr) {
        Global::resume(level);
    }
    if (auto* hud = PanelParts::runningChild<UILayer>(GameScene::TAG_UI)) {
        Global::resume(hud);
    }
}

void PauseLayer::chooseLevelCallback(Ref*) {
    Global::playEffect(kButtonSound);
    // The buttons stay visible for the 0.3 seconds of the fade; without this a tap could still
    // resume the level or go home.
    PanelParts::disableMenus(buttonMenu);
    buttonMenu->runAction(Sequence::create(FadeOut::create(kFadeSeconds),
                                           CallFuncN::create([this](Node* menu) { chooseLevelAppear(menu); })));
    // Sent at once and not after the fade, since the level counts as given up from the tap on.
    PanelParts::sendPlayLevelFailure();
}

void PauseLayer::chooseLevelAppear(Node* menu) {
    // Cleared before the menu is removed, so getButtonMenu() answers null rather than a menu that
    // is gone.
    if (menu == buttonMenu) {
        buttonMenu = nullptr;
    }
    menu->removeFromParent();
    Node* scene = getParent();
    ChooseLevelLayer* levels =
        scene ? ChooseLevelLayer::create(kLevelChoiceMode, UserInfo::getInstance()->getPlayMapId()) : nullptr;
    if (!levels) {
        return;
    }
    // The list goes into the scene beside this layer, which stays underneath at its own z-order.
    // onExit() has not run, so the level remains paused behind the list.
    scene->addChild(levels, kLevelChoiceZOrder, kLevelChoiceTag);
    levels->light();
}

void PauseLayer::resumeCallback(Ref*) {
    Global::playEffect(kButtonSound);
    // Removing the layer is enough: onExit() then sets map and HUD going again.
    removeFromParent();
}

void PauseLayer::homeCallback(Ref*) {
    Global::playEffect(kButtonSound);
    // If the loading scene cannot be made, the panel stays up and its buttons still work.
    if (StartLoadingScene* loading = StartLoadingScene::create(kMenuMode)) {
        Director::getInstance()->replaceScene(loading);
    }
    PanelParts::sendPlayLevelFailure();
}

/*
 * Runs the screen on which a level of one map is chosen. In play mode it starts dark, and a line
 * stroke across the lamp lights it: the level buttons are added, the lit pictures are uncovered by
 * a fade, and another stroke puts it out again. In browse mode it is lit from the start, stays
 * lit, and marks the levels whose strategy isn't owned. Taps go through clickCallback and strokes
 * through gestureCallback, and both are ignored while isFading is set. The unlock flags, ball
 * counts and signs are kept between lightings.
 */
#include "worldmap/ChooseLevelLayer.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "actions/TargetedAction.h"
#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "gesture/CTouchManager.h"
#include "gesture/InputKind.h"
#include "hud/DialogLabel.h"
#include "hud/PanelParts.h"
#include "hud/StrategyLayer.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "ui/MenuItemImage.h"
#include "worldmap/ChooseMapScene.h"
#include "worldmap/LoadingScene.h"

using namespace engine;

namespace {

const char* const kBackdropFrame = "u0200.png";
const char* const kDarkMap = "ui/u1005.png";
const Vec2 kDarkMapPlace(1076, 813);
const char* const kUnlitLamp = "u1010.png";
const char* const kLitLamp = "u1011.png";
const Vec2 kLampPlace(330, 625.5f);
const char* const kLitMaps[] = {"ui/u1006.png", "ui/u1007.png", "ui/u1008.png", "ui/u1009.png"};
const Vec2 kLitMapPlace(1083.5f, 804.5f);
const char* const kLampParticles[] = {"Effect/019.plist", "Effect/020.plist"};
const char* const kLampLoopSound = "sound/s029.mp3";
const char* const kLevelSound = "sound/s023.mp3";
const char* const kClickSound = "sound/s024.mp3";
const char* const kBuyFrame = "buystrategy.png";
const Vec2 kBuyOffset(0, -200);
const char* const kBackNormal = "u0052.png";
const char* const kBackSelected = "u0053.png";
constexpr float kBackScale = 1.5f;
constexpr float kBackMargin = 10;
constexpr float kFadeSeconds = 1.2f;

constexpr int kLampTip = 61;
// Comes to 211. The tip is known as 61 in ownedTips but is stored through insertToProp under this
// larger number.
constexpr int kLampTipItem = 150 + kLampTip;
constexpr int kUnlitHintText = 59;
constexpr float kHintDrop = 120;

// The order makes the fade work: level buttons and the lit map lie below the dark map, and the lit
// lamp lies below the unlit one, so they come into view as the upper pictures fade. The lit map
// shares 0 with the backdrop and covers it because it is added later.
enum ZOrder {
    Z_BACKDROP = 0,
    Z_LIT_MAP = 0,
    Z_LEVEL = 2,
    Z_DARK_MAP = 3,
    Z_LIT_LAMP = 4,
    Z_UNLIT_LAMP = 5,
    Z_EFFECT = 6,
    Z_TOUCH = 7,
    Z_BACK = 9,
    Z_HINT = 10,
};
constexpr int kHintTag = 9;

constexpr int kLastMap = 10;

// Row number is the map id and the place in a row is the level number less one, so map 2's level 3
// stands at (767.5, 1146.5). Row 0 is empty and serves map ids outside 1 to 10.
const std::vector<std::vector<Vec2>> kButtonPlaces = {
    {},
    {{600.5f, 879.5f}, {946.5f, 1127.5f}, {1258.5f, 667.5f}, {1611.5f, 879.5f}},
    {{611.5f, 666.5f}, {1162.5f, 1146.5f}, {767.5f, 1146.5f}, {1300.5f, 666.5f}, {1655.5f, 912.5f}},
    {{912.5f, 1235.5f}, {625.5f, 598.5f}, {469.5f, 1087.5f}, {1068.5f, 746.5f}, {1488.5f, 930.5f}, {1644.5f, 442.5f}},
    {{710.5f, 813.5f}, {1021.5f, 1126.5f}, {1202.5f, 664.5f}, {1513.5f, 977.5f}},
    {{1066.5f, 1244.5f}, {599.5f, 1087.5f}, {1066.5f, 775.5f}, {1532.5f, 1087.5f}, {1377.5f, 450.5f}, {755.5f, 450.5f}},
    {{878.5f, 1153.5f}, {567.5f, 840.5f}, {878.5f, 527.5f}, {1189.5f, 840.5f}, {1656.5f, 840.5f}},
    {{579.5f, 1116.5f}, {1201.5f, 1116.5f}, {890.5f, 803.5f}, {1201.5f, 490.5f}, {1512.5f, 803.5f}},
    {{1066.5f, 1244.5f}, {599.5f, 1087.5f}, {1066.5f, 775.5f}, {755.5f, 450.5f}, {1377.5f, 450.5f}, {1532.5f, 1087.5f}},
    {{599.5f, 725.5f}, {754.5f, 1194.5f}, {1104.5f, 882.5f}, {1451.5f, 568.5f}, {1606.5f, 1038.5f}},
    {{469.5f, 1068.5f},
     {573.5f, 666.5f},
     {850.5f, 405.5f},
     {1675.5f, 1068.5f},
     {1571.5f, 666.5f},
     {1294.5f, 405.5f},
     {1072.5f, 823.5f},
     {1072.5f, 1234.5f}},
};
// Map 10's two first branches are numbered apart.
const int kLastMapSigns[] = {1, 2, 3, 1, 2, 3, 4, 5};
// Until a map's last level opens, the levels before it that the save opens together show it.
constexpr int kTogetherSign = 7;

struct FloorLevel {
    int map;
    int level;
};
// Levels listed here are played on the floor named floor1 in risk mode, the others on floor. The
// running list is shorter: map 2 level 4 is on floor1 in risk mode but on floor in running mode.
const FloorLevel kRiskUpperFloors[] = {{2, 4}, {3, 2}, {3, 6}, {4, 4}, {6, 4}, {7, 3}, {8, 2}, {8, 6}, {10, 7}};
const FloorLevel kRunningUpperFloors[] = {{4, 4}, {7, 3}, {10, 7}};
const char* const kFloor = "floor";
const char* const kUpperFloor = "floor1";
const char* const kDoor = "door";

// N is deduced from the array, so a list can grow without a separate count to keep in step.
template <size_t N>
bool isListed(const FloorLevel (&list)[N], int map, int level) {
    for (const FloorLevel& entry : list) {
        if (entry.map == map && entry.level == level) {
            return true;
        }
    }
    return false;
}

// Falls back to an empty sprite when the picture can't be loaded, so callers can place it and add
// it without a null check.
Sprite* pictureOrEmpty(const char* file) {
    Sprite* sprite = Sprite::create(file);
    return sprite ? sprite : Sprite::create();
}

Sprite* frameOrEmpty(const char* name) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : Sprite::create();
}

bool isLineStroke(int kind) {
    // Relies on the line kinds standing next to each other in the recognizer's enum; a kind put
    // between these two ends would count as a line too.
    return kind >= FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE && kind <= FingerRecognizer::INPUT_LINE_UP_DIAGONAL_RTL;
}

}  // namespace

ChooseLevelLayer* ChooseLevelLayer::create(int levelMode, int map) {
    auto* layer = new (std::nothrow) ChooseLevelLayer();
    if (layer != nullptr && layer->init(levelMode, map)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

int ChooseLevelLayer::levelCount(int map) { return MySqlite::levelCountOfMap(map); }

bool ChooseLevelLayer::init(int levelMode, int map) {
    if (!Layer::init()) {
        return false;
    }
    // Both values are set before any part is built, since the buttons, signs and map picture
    // depend on them.
    mode = levelMode;
    mapId = map;
    if (mode == kBrowseMode) {
        addStrategyUi();
    } else {
        addGameUi();
    }
    addBackButton();
    return true;
}

ChooseLevelLayer::~ChooseLevelLayer() {
    // The loop doesn't end by itself, so it is stopped here if the layer goes while the lamp is
    // lit.
    if (loopSoundPlaying && UserInfo::getInstance()->isPlayEffectMusic()) {
        AudioEngine::getInstance()->stopEffect(loopSoundId);
    }
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->removeTextureForKey(kDarkMap);
    for (const char* picture : kLitMaps) {
        textures->removeTextureForKey(picture);
    }
}

void ChooseLevelLayer::addStrategyUi() {
    // light reads the lamp, the dark map and the effect holder, so addDarkUi has to come first.
    addDarkUi();
    addTouchManager();
    light();
}

void ChooseLevelLayer::addGameUi() {
    addDarkUi();
    // The hint is given only until the lamp has been lit once in play mode, which records the tip
    // as owned.
    if (!UserInfo::getInstance()->isTipOwn(kLampTip)) {
        addHint();
    }
    addTouchManager();
}

void ChooseLevelLayer::addDarkUi() {
    const Size window = Director::getInstance()->getWinSize();
    if (NineSliceSprite* backdrop = NineSliceSprite::createWithSpriteFrameName(kBackdropFrame)) {
        backdrop->setContentSize(window);
        backdrop->setPosition(window.width / 2, window.height / 2);
        addChild(backdrop, Z_BACKDROP);
    }
    mapPicture = pictureOrEmpty(kDarkMap);
    mapPicture->setPosition(kDarkMapPlace);
    addChild(mapPicture, Z_DARK_MAP);
    lamp = frameOrEmpty(kUnlitLamp);
    lamp->setPosition(kLampPlace);
    addChild(lamp, Z_UNLIT_LAMP);
    // Particles hang on a node of their own at the lamp's place, so putOut can clear them in one
    // call and the node survives for the next lighting.
    effectHolder = Node::create();
    effectHolder->setPosition(lamp->getPosition());
    addChild(effectHolder, Z_EFFECT);
}

void ChooseLevelLayer::addHint() {
    if (DialogLabel* hint = DialogLabel::create(DialogLabel::SPEAK_GUIDE, kLampTip, false)) {
        const Rect box = lamp->getBoundingBox();
        const Vec2 top(box.getMidX(), box.getMaxY());
        const Vec2 third(box.getMidX(), box.getMinY() + box.size.height / 3);
        // Takes the middle of the stretch an unlit stroke has to cross, then drops by 120. For a
        // lamp box from 0 to 300 the ends are 300 and 100, the middle is 200 and the hint stands
        // at 80.
        hint->setPosition((top + third) / 2 - Vec2(0, kHintDrop));
        addChild(hint, Z_HINT, kHintTag);
    }
    Global::showInfo(Global::readXml(kUnlitHintText));
}

void ChooseLevelLayer::addTouchManager() {
    CTouchManager* touches =
        CTouchManager::create(CTouchManager::TOUCH_CHOOSE_LEVEL, this,
                              static_cast<CTouchManager::ClickCallback>(&ChooseLevelLayer::clickCallback),
                              static_cast<CTouchManager::GestureCallback>(&ChooseLevelLayer::gestureCallback));
    if (touches) {
        addChild(touches, Z_TOUCH);
    }
}

void ChooseLevelLayer::addBackButton() {
    MenuItemImage* back = PanelParts::addButton(
        this, kBackNormal, kBackSelected,
        [this](Ref*) {
            Global::playEffect(kClickSound);
            // Lying over the map scene, the layer only removes itself and lets the map take clicks
            // again. Under another parent there is no map to go back to, so the scene is replaced
            // by a new one. Removal comes last in its branch because it may destroy this layer.
            if (auto* worldMap = dynamic_cast<ChooseMapScene*>(getParent())) {
                worldMap->setIsClick(false);
                removeFromParent();
            } else {
                Director::getInstance()->replaceScene(ChooseMapScene::create(ChooseMapScene::kPlayMode));
            }
        },
        Z_BACK);
    if (back) {
        PanelParts::placeTopRight(back, Vec2(1, 1), Vec2(kBackMargin, kBackMargin), kBackScale);
    }
}

// Brings in the lit parts under the dark ones and starts the fade. The new map and lamp wait in
// nextMapPicture and nextLamp until the fade ends, so both must be set before appear's callback
// runs.
void ChooseLevelLayer::light() {
    if (mode == kPlayMode && !UserInfo::getInstance()->isTipOwn(kLampTip)) {
        recordLampTip();
    }
    addLevelSprite();
    nextMapPicture = addMapBg();
    nextLamp = frameOrEmpty(kLitLamp);
    nextLamp->setPosition(lamp->getPosition());
    addChild(nextLamp, Z_LIT_LAMP);
    appear();
    for (const char* file : kLampParticles) {
        if (ParticleSystem* particles = ParticleSystem::create(file)) {
            effectHolder->addChild(particles);
        }
    }
    if (UserInfo::getInstance()->isPlayEffectMusic()) {
        // The id is kept because the looping sound can only be stopped through it.
        loopSoundId = AudioEngine::getInstance()->playEffect(kLampLoopSound, true, 1, 0, 1);
        loopSoundPlaying = true;
    }
    isLit = true;
}

void ChooseLevelLayer::recordLampTip() {
    // Removing by tag does nothing if the hint label was never made.
    removeChildByTag(kHintTag);
    UserInfo::getInstance()->ownedTips.push_back(kLampTip);
    MySqlite::getInstance()->storeChange([] { MySqlite::getInstance()->insertToProp(kLampTipItem); });
}

// Maps 1 to 3 have a picture each; the castle's picture serves every later map.
Sprite* ChooseLevelLayer::addMapBg() {
    const int last = static_cast<int>(std::size(kLitMaps)) - 1;
    // Map 1 gives 0 and map 3 gives 2, while map 7 gives 6, which is cut to 3, the last picture.
    // An id below 1 gets the first.
    const int picture = std::clamp(mapId - 1, 0, last);
    Sprite* lit = pictureOrEmpty(kLitMaps[picture]);
    lit->setPosition(kLitMapPlace);
    addChild(lit, Z_LIT_MAP);
    return lit;
}

// The dark map and the unlit lamp fade away over the lit ones beneath them.
void ChooseLevelLayer::appear() {
    // Blocks taps and strokes until the callback has run. Otherwise putOut could remove the old
    // pictures while the fade still works on them and the callback still has to swap them.
    isFading = true;
    // The two fades run side by side, and the callback follows when both are done. TargetedAction
    // lets the layer run them on its children, so one sequence can wait for both.
    runAction(Sequence::create(Spawn::create(TargetedAction::create(mapPicture, FadeOut::create(kFadeSeconds)),
                                             TargetedAction::create(lamp, FadeOut::create(kFadeSeconds))),
                               CallFunc::create([this] {
                                   mapPicture->removeFromParent();
                                   mapPicture = nextMapPicture;
                                   nextMapPicture = nullptr;
                                   lamp->removeFromParent();
                                   lamp = nextLamp;
                                   nextLamp = nullptr;
                                   isFading = false;
                               })));
}

void ChooseLevelLayer::addLevelSprite() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    // Filled on the first lighting and reused on later ones. The order matters: addSpace sizes the
    // arrays, getMapInfo writes into them through bare pointers, and Sign looks at the last unlock
    // flag.
    if (unlockFlags.empty()) {
        addSpace();
        if (mode == kPlayMode) {
            db->getMapInfo(mapId, unlockFlags.data(), ballCounts.data());
        }
        Sign();
    }
    const std::vector<Vec2>& places = kButtonPlaces[mapId >= 1 && mapId <= kLastMap ? mapId : 0];
    // Stops at the shorter of the two lists, so a level without a place gets no button.
    for (size_t index = 0; index < unlockFlags.size() && index < places.size(); ++index) {
        LevelSprite* button = LevelSprite::create(unlockFlags[index], ballCounts[index], levelSigns[index]);
        if (!button) {
            continue;
        }
        // The tag is the level number, counted from 1; clicks and strategy markers read it back
        // from the button.
        addChild(button, Z_LEVEL, static_cast<int>(index) + 1);
        button->setPosition(places[index]);
        levelSprites.pushBack(button);
    }
    if (mode == kBrowseMode) {
        addBuyNodes();
    }
    addLine();
    db->closeSqlite();
}

void ChooseLevelLayer::addBuyNodes() {
    const UserInfo* user = UserInfo::getInstance();
    for (LevelSprite* button : levelSprites) {
        Sprite* marker = frameOrEmpty(kBuyFrame);
        marker->setPosition(button->getPosition() + kBuyOffset);
        addChild(marker, Z_LEVEL);
        // The marker shows only while the strategy for that level isn't owned. Markers are built
        // once, since browse mode never puts the lamp out and so never lights it again.
        marker->setVisible(!user->isStrategyOwn(mapId, button->getTag()));
        buyNodes.pushBack(marker);
    }
}

void ChooseLevelLayer::removeLevelSprite() {
    while (!levelSprites.empty()) {
        LevelSprite* button = levelSprites.back();
        button->removeFromParent();
        levelSprites.eraseObject(button);
    }
}

void ChooseLevelLayer::addSpace() {
    const size_t count = static_cast<size_t>(levelCount(mapId));
    // Browse mode treats each level as unlocked and doesn't read the save; play mode starts from 0
    // and lets getMapInfo fill in the progress.
    unlockFlags.assign(count, mode == kBrowseMode ? 1 : 0);
    ballCounts.assign(count, 0);
    levelSigns.assign(count, 0);
}

void ChooseLevelLayer::Sign() {
    const UserInfo::GAME_MODE gameMode = UserInfo::getInstance()->getGameMode();
    const bool numbered = mode == kBrowseMode || gameMode == UserInfo::MODE_RUNNING;
    if (!numbered && gameMode != UserInfo::MODE_RISK) {
        // In play mode, a game mode other than running or risk leaves the signs at 0.
        return;
    }
    const int count = static_cast<int>(levelSigns.size());
    for (int index = 0; index < count; ++index) {
        levelSigns[index] = mapId == kLastMap ? kLastMapSigns[index] : index + 1;
    }
    // Applies to risk mode on maps other than 1, 4 and 10. With five levels and the fifth locked
    // the signs are 7, 7, 7, 7, 5; once it is unlocked they are 1 to 5.
    const bool opensTogether = !numbered && mapId != 1 && mapId != 4 && mapId != kLastMap;
    if (opensTogether && count > 0 && unlockFlags[count - 1] == 0) {
        for (int index = 0; index < count - 1; ++index) {
            levelSigns[index] = kTogetherSign;
        }
    }
}

void ChooseLevelLayer::setBuyNodeVisible(int levelId, bool visible) {
    // Level ids count from 1. An id out of range is ignored, and so is any id in play mode, where
    // no markers exist.
    if (levelId < 1 || static_cast<int>(buyNodes.size()) < levelId) {
        return;
    }
    buyNodes.at(levelId - 1)->setVisible(visible);
}

bool ChooseLevelLayer::isBuyNodeVisible(int levelId) const {
    return levelId >= 1 && static_cast<int>(buyNodes.size()) >= levelId && buyNodes.at(levelId - 1)->isVisible();
}

void ChooseLevelLayer::clickCallback(int kind, Vec2 end) {
    if (isFading || kind != FingerRecognizer::INPUT_CLICK) {
        return;
    }
    // Walks a copy, so the loop stays valid if a click changes levelSprites. While the lamp is
    // unlit the list is empty and a tap finds nothing.
    const Vector<LevelSprite*> buttons = levelSprites;
    for (LevelSprite* button : buttons) {
        if (button->getBoundingBox().containsPoint(end) && button->canClick()) {
            clickLevel(button->getTag());
            Global::playEffect(kLevelSound);
        }
    }
}

void ChooseLevelLayer::gestureCallback(int kind, Vec2 begin, Vec2 end, float, float, float, float) {
    // Browse mode stops here, so its lamp stays lit for good.
    if (mode == kBrowseMode || isFading || !isLineStroke(kind) || !strokeCrossesLamp(begin, end)) {
        return;
    }
    if (isLit) {
        putOut();
    } else {
        light();
        Global::playEffect(kLevelSound);
    }
}

// Unlit, the stroke must cross the lamp's upper two thirds; lit, its upper half.
bool ChooseLevelLayer::strokeCrossesLamp(const Vec2& begin, const Vec2& end) const {
    const Rect box = lamp->getBoundingBox();
    const Vec2 top(box.getMidX(), box.getMaxY());
    const Vec2 bottom =
        isLit ? Vec2(box.getMidX(), box.getMidY()) : Vec2(box.getMidX(), box.getMinY() + box.size.height / 3);
    // The stroke is tested against an upright segment through the lamp's middle, so it has to
    // cross that line; one that ends short of it doesn't count. With a box from 0 to 300 the
    // segment spans 100 to 300 unlit and 150 to 300 lit.
    return Vec2::isSegmentIntersect(begin, end, top, bottom);
}

// Goes back to the dark state at once, without a fade. It must run only after appear's callback,
// when mapPicture and lamp already point to the lit pictures. The level data is kept, so the next
// lighting needs no new read of the save.
void ChooseLevelLayer::putOut() {
    if (loopSoundPlaying && UserInfo::getInstance()->isPlayEffectMusic()) {
        AudioEngine::getInstance()->stopEffect(loopSoundId);
    }
    loopSoundPlaying = false;
    mapPicture->removeFromParent();
    lamp->removeFromParent();
    effectHolder->removeAllChildren();
    removeLevelSprite();
    mapPicture = pictureOrEmpty(kDarkMap);
    mapPicture->setPosition(kDarkMapPlace);
    addChild(mapPicture, Z_DARK_MAP);
    lamp = frameOrEmpty(kUnlitLamp);
    lamp->setPosition(kLampPlace);
    addChild(lamp, Z_UNLIT_LAMP);
    isLit = false;
}

void ChooseLevelLayer::startGame(int level) {
    // Level numbers start at 1, so 0 means no level and nothing is opened.
    if (level == 0) {
        return;
    }
    if (mode == kBrowseMode) {
        openStrategy(level);
    } else {
        playLevel(level);
    }
}

void ChooseLevelLayer::openStrategy(int level) {
    const bool owned = UserInfo::getInstance()->isStrategyOwn(mapId, level);
    // An owned strategy opens as the video, one not owned as the offer.
    StrategyLayer* panel =
        StrategyLayer::create(owned ? StrategyLayer::kVideoMode : StrategyLayer::kOfferMode, mapId, level);
    Scene* running = Director::getInstance()->getRunningScene();
    if (!panel || !running) {
        return;
    }
    // The panel goes on the running scene rather than on this layer, under a tag by which it can
    // be found there. It is added before moveIn is called.
    running->addChild(panel, 0, ChooseMapScene::kStrategyTag);
    panel->moveIn();
}

void ChooseLevelLayer::playLevel(int level) {
    UserInfo* user = UserInfo::getInstance();
    // The choice is written to UserInfo before the scene changes, since LoadingScene::create takes
    // no arguments.
    user->setPlayLevelId(level);
    // In game modes other than risk and running the floor keeps its earlier value.
    if (user->getGameMode() == UserInfo::MODE_RISK) {
        user->setPlayFloor(isListed(kRiskUpperFloors, mapId, level) ? kUpperFloor : kFloor);
    } else if (user->getGameMode() == UserInfo::MODE_RUNNING) {
        user->setPlayFloor(isListed(kRunningUpperFloors, mapId, level) ? kUpperFloor : kFloor);
    }
    user->setPlayDoor(kDoor);
    Director::getInstance()->replaceScene(LoadingScene::create());
}

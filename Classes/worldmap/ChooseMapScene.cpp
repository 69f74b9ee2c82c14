/*
 * Builds the world map and turns a touch on a paw into the level choice of that map. The paws
 * carry their map numbers as tags, and frontierMap, set from the database or to the last map when
 * browsing, is the highest tag a touch may press. isClick and chosenMap hold the pressed paw: a
 * touch's begin sets them, a drag off the paw or a cancel clears them, and a completed press
 * leaves isClick set. The paws therefore stay locked under the open level choice until
 * setIsClick(false) is called.
 */
#include "worldmap/ChooseMapScene.h"

#include <new>

#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hud/PanelParts.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "menus/StartLoadingScene.h"
#include "nodes/Sprite.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "ui/MenuItemImage.h"
#include "worldmap/ChooseLevelLayer.h"

using namespace engine;

namespace {

const char* const kWorldPicture = "ui/u1002.png";
const char* const kPawFrame = "u0204.png";
const char* const kStrategyLabelFrame = "strategylabel.png";
const char* const kBackNormal = "u0052.png";
const char* const kBackSelected = "u0053.png";
const char* const kClickSound = "sound/s024.mp3";
constexpr float kBackScale = 1.5f;
constexpr float kBackMargin = 10;

// A paw's place as k * size / n + c on each axis, in floats with the product first.
struct Fraction {
    float k;
    float n;
    float c;
};
struct PawPlace {
    Fraction x;
    Fraction y;
};
const PawPlace kPawPlaces[ChooseMapScene::kMapCount] = {
    {{1, 7, 12}, {2, 3, 0}},     {{1, 12, -14}, {1, 3, -1}}, {{2, 11, -10}, {1, 10, -13}}, {{7, 20, 0}, {1, 3, 11}},
    {{7, 11, 10}, {3, 8, 22}},   {{6, 7, 16}, {1, 7, -15}},  {{6, 7, 8}, {1, 2, -10}},     {{12, 13, 10}, {4, 5, -5}},
    {{21, 32, 0}, {7, 10, -20}}, {{3, 7, 10}, {4, 5, -5}},
};
const Vec2 kStrategyLabelOffsets[ChooseMapScene::kMapCount] = {
    {120, 105}, {283, 105}, {10, 90}, {36, -70}, {210, -70}, {195, -40}, {110, -14}, {45, -45}, {250, -35}, {320, 50},
};

constexpr float kPulseScale = 1.5f;
constexpr float kPulseSeconds = 0.4f;
// A touch this far outside a paw's picture still presses it.
constexpr float kPawMargin = 50;

// The first paw's x on a window 700 wide is 700 * 1 / 7 + 12 = 112; its y on a height of 600 is
// (600 + 600) / 3 + 0 = 400.
float placeOn(float size, const Fraction& f) {
    // Two of the size is written as a sum, the others as a product, as the places were measured.
    const float scaled = f.k == 2 ? (size + size) / f.n : size * f.k / f.n;
    return scaled + f.c;
}

}  // namespace

ChooseMapScene* ChooseMapScene::create(int mode) {
    auto* scene = new (std::nothrow) ChooseMapScene();
    if (scene != nullptr && scene->init(mode)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool ChooseMapScene::init(int mapMode) {
    if (!Scene::init()) {
        return false;
    }
    mode = mapMode;
    // The level choice's hint stacks its toast from the bottom of a fresh screen.
    UserInfo::getInstance()->toastCount = 0;
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* world = Sprite::create(kWorldPicture)) {
        world->setPosition(window.width / 2, window.height / 2);
        addChild(world);
    }
    // The paws come first, as both the strategy labels and the frontier look them up by index.
    addPaws();
    if (mode == kBrowseMode) {
        frontierMap = kMapCount;
        addStrategyLabels();
    } else {
        readFrontier();
    }
    addTouchListener();
    addBackButton();
    return true;
}

// The world picture is loaded as a file of its own, so its texture is dropped with the scene; the
// paws' frames stay cached.
ChooseMapScene::~ChooseMapScene() { Director::getInstance()->getTextureCache()->removeTextureForKey(kWorldPicture); }

void ChooseMapScene::addPaws() {
    const Size window = Director::getInstance()->getWinSize();
    for (int map = 1; map <= kMapCount; ++map) {
        Sprite* paw = Sprite::createWithSpriteFrameName(kPawFrame);
        // An empty sprite stands in for a missing frame, which keeps each map at index map - 1 in
        // paws and under its own tag.
        if (!paw) {
            paw = Sprite::create();
        }
        addChild(paw, 0, map);
        paws.pushBack(paw);
        const PawPlace& place = kPawPlaces[map - 1];
        paw->setPosition(placeOn(window.width, place.x), placeOn(window.height, place.y));
    }
}

void ChooseMapScene::addStrategyLabels() {
    for (int index = 0; index < kMapCount; ++index) {
        if (Sprite* label = Sprite::createWithSpriteFrameName(kStrategyLabelFrame)) {
            label->setPosition(paws.at(index)->getPosition() + kStrategyLabelOffsets[index]);
            addChild(label);
        }
    }
}

// 0 comes back after a database error; the map then offers every paw.
void ChooseMapScene::readFrontier() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    const int frontier = db->mapPlaySchedule();
    // With a frontier of 4, the paw at index 3 pulses and the indices 4 to 9, maps 5 to 10, are
    // hidden. A value outside 1 to 9 hides none and lets the last paw pulse, which also makes
    // every map open to a touch.
    if (frontier >= 1 && frontier < kMapCount) {
        scheduleEffect(paws.at(frontier - 1));
        for (int index = frontier; index < kMapCount; ++index) {
            paws.at(index)->setVisible(false);
        }
    } else {
        scheduleEffect(paws.at(kMapCount - 1));
    }
    db->closeSqlite();
}

// Besides starting the pulse this moves the frontier: the paw's tag becomes the highest map that
// onTouchBegan() accepts.
void ChooseMapScene::scheduleEffect(Sprite* paw) {
    frontierMap = paw->getTag();
    paw->setVisible(true);
    paw->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(kPulseSeconds, kPulseScale), ScaleTo::create(kPulseSeconds, 1.0f))));
}

void ChooseMapScene::addTouchListener() {
    TouchListener* listener = TouchListener::create();
    // A touch that onTouchBegan() accepts goes no further to listeners behind this one.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ChooseMapScene::addBackButton() {
    MenuItemImage* back = PanelParts::addButton(this, kBackNormal, kBackSelected, [](Ref*) {
        Global::playEffect(kClickSound);
        Director::getInstance()->replaceScene(StartLoadingScene::create(0));
    });
    if (back) {
        PanelParts::placeTopRight(back, Vec2(1, 1), Vec2(kBackMargin, kBackMargin), kBackScale);
    }
}

bool ChooseMapScene::onTouchBegan(Touch* touch, Event*) {
    if (isClick) {
        return false;
    }
    const Vec2 location = touch->getLocation();
    // Paws are tried in map order and the first box that holds the touch decides. Where the
    // widened boxes overlap, the lower map wins, so an open paw comes before a closed one. A
    // hidden paw is tested too, and its tag above frontierMap refuses the touch.
    for (Sprite* paw : paws) {
        Rect box = paw->getBoundingBox();
        box.origin = box.origin - Vec2(kPawMargin, kPawMargin);
        box.size = Size(box.size.width + 2 * kPawMargin, box.size.height + 2 * kPawMargin);
        if (!box.containsPoint(location)) {
            continue;
        }
        if (frontierMap < paw->getTag()) {
            return false;
        }
        isClick = true;
        chosenMap = paw->getTag();
        return true;
    }
    return false;
}

void ChooseMapScene::onTouchMoved(Touch* touch, Event*) {
    if (chosenMap == 0) {
        return;
    }
    Node* paw = getChildByTag(chosenMap);
    // Leaving the picture itself, without the margin granted at the press, lets go of the paw.
    // Coming back within the same touch does not press it again, since only onTouchBegan() sets
    // chosenMap from a touch.
    if (paw && !paw->getBoundingBox().containsPoint(touch->getLocation())) {
        isClick = false;
        chosenMap = 0;
    }
}

void ChooseMapScene::onTouchEnded(Touch*, Event*) {
    if (!isClick) {
        return;
    }
    // isClick stays true here on purpose of the lock: the paws beneath the new layer must not take
    // the next touch.
    addLevelChoice(chosenMap);
    // Browsing leaves the map chosen for play as it was.
    if (mode == kPlayMode) {
        UserInfo::getInstance()->setPlayMapId(chosenMap);
    }
}

void ChooseMapScene::onTouchCancelled(Touch*, Event*) {
    if (chosenMap != 0) {
        isClick = false;
        chosenMap = 0;
    }
}

// Sets the same state as a completed press, so the paws are locked here too, then lights the layer
// without waiting for a stroke. The play map is not written, unlike after a touch. The layer is
// fetched by its tag, and if none could be created there is nothing to light.
void ChooseMapScene::openLevelChoice(int mapId) {
    isClick = true;
    chosenMap = mapId;
    addLevelChoice(mapId);
    if (auto* choice = dynamic_cast<ChooseLevelLayer*>(getChildByTag(kLevelChoiceTag))) {
        choice->light();
    }
}

void ChooseMapScene::addLevelChoice(int mapId) {
    if (ChooseLevelLayer* choice = ChooseLevelLayer::create(mode, mapId)) {
        addChild(choice, 0, kLevelChoiceTag);
    }
}

/*
 * Answers taps on level items and on the light by testing the touch point, in map coordinates,
 * against their bounding boxes. onTouchBegan only decides whether the touch is claimed;
 * onTouchEnded repeats the test at the release point and acts on what it finds. Both look the map
 * layer up again through the parent, so no pointer to it is kept between touches.
 */
#include "gesture/ClickLayer.h"

#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hud/LightTipLayer.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/PuzzleLayer.h"
#include "mechanisms/StonePuzzle.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const int kStonePuzzleTag = 101;
const int kMusicBoxTag = 102;
const int kPuzzleTip = 10;
// The light's tips and the puzzle become siblings under the same parent; 15 against 12 draws the
// tips on top.
const int kPuzzleZOrder = 12;
const int kLightTipZOrder = 15;
const int kLightTipTag = 15;

Vec2 toMapSpace(MapLayer* mapLayer, const Vec2& location) { return mapLayer->getMap()->convertToNodeSpace(location); }

}  // namespace

ClickLayer* ClickLayer::create() {
    auto* layer = new ClickLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A layer whose init failed was never autoreleased, so it has to be deleted here.
    delete layer;
    return nullptr;
}

bool ClickLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    listener->setSwallowTouches(true);
    return true;
}

bool ClickLayer::onTouchBegan(Touch* touch, Event*) {
    MapLayer* mapLayer = getMapLayer();
    if (!mapLayer) {
        return false;
    }
    const Vec2 onMap = toMapSpace(mapLayer, touch->getLocation());
    for (Sprite* item : mapLayer->clickItems) {
        // Any click item claims the touch, whatever its tag; the tags matter only on release.
        if (item->getBoundingBox().containsPoint(onMap)) {
            return true;
        }
    }
    return isOnLight(mapLayer, onMap);
}

void ClickLayer::onTouchMoved(Touch*, Event*) {}

void ClickLayer::onTouchEnded(Touch* touch, Event*) {
    MapLayer* mapLayer = getMapLayer();
    if (!mapLayer) {
        return;
    }
    // The release point alone decides what is tapped; the item under the start of the touch is not
    // remembered.
    const Vec2 onMap = toMapSpace(mapLayer, touch->getLocation());
    // Held by the copy: an item's action may change the list.
    const Vector<Sprite*> items = mapLayer->clickItems;
    for (Sprite* item : items) {
        if (!item->getBoundingBox().containsPoint(onMap)) {
            continue;
        }
        if (item->getTag() == kStonePuzzleTag) {
            auto* stone = dynamic_cast<StonePuzzle*>(item);
            // Stopping here also skips the items after this stone and the light. After a true
            // result the loop goes on, so overlapping items can each react.
            if (stone && !tapPuzzle(stone, mapLayer)) {
                return;
            }
        } else if (item->getTag() == kMusicBoxTag) {
            if (auto* box = dynamic_cast<MusicBox*>(item)) {
                box->playMusic();
            }
        }
    }
    if (isOnLight(mapLayer, onMap)) {
        if (LightTipLayer* tips = LightTipLayer::create()) {
            getParent()->addChild(tips, kLightTipZOrder, kLightTipTag);
        }
    }
}

bool ClickLayer::tapPuzzle(StonePuzzle* stone, MapLayer* mapLayer) {
    const bool tipOwned = UserInfo::getInstance()->isTipOwn(kPuzzleTip);
    // A guided tap uses up the flag and at most shows the tip. It does not open the puzzle, even
    // when the tip is already owned.
    if (isPuzzleGuide) {
        isPuzzleGuide = false;
        if (!tipOwned) {
            showTip(mapLayer, kPuzzleTip);
        }
        return true;
    }
    if (!tipOwned) {
        // The tutorial explains the jigsaw first; its end opens the first stone's puzzle.
        showTip(mapLayer, kPuzzleTip);
        return false;
    }
    if (!stone->isPass()) {
        if (PuzzleLayer* puzzle = PuzzleLayer::create(stone->getPuzzleName(), stone)) {
            getParent()->addChild(puzzle, kPuzzleZOrder);
        }
    }
    return true;
}

void ClickLayer::showTip(MapLayer* mapLayer, int id) {
    // Without a light there is nothing to show the tip, and the request is dropped.
    if (Light* light = mapLayer->getCat()->light) {
        light->addTip(id);
    }
}

bool ClickLayer::isOnLight(MapLayer* mapLayer, const Vec2& onMap) const {
    const Light* light = mapLayer->getCat()->light;
    return light && light->getBoundingBox().containsPoint(onMap);
}

// A non-null result guarantees that getMap and getCat are non-null too, which the callers rely on
// when they dereference them unchecked.
MapLayer* ClickLayer::getMapLayer() const {
    Node* scene = getParent();
    auto* mapLayer = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    // Nothing is tappable before the level is built.
    return mapLayer && mapLayer->getMap() && mapLayer->getCat() ? mapLayer : nullptr;
}

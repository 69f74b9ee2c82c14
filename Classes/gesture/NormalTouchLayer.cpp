/*
 * Lets the player flick resting stones across the map with a horizontal or diagonal stroke. A
 * child CTouchManager follows the finger and reports the recognised kind with its end points.
 * launchSpecialBullet then picks the stone under the start of the stroke and sends it flying, and
 * removeSpecialBullet takes it out of the level when the flight ends. isAreaContaintsPos answers
 * separately whether a point lies on a stone or a click item.
 */
#include "gesture/NormalTouchLayer.h"

#include <cmath>

#include "actions/CallFuncN.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "gesture/CTouchManager.h"
#include "gesture/InputKind.h"
#include "hero/Cat.h"
#include "hero/MagicSpecialBullet.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

// Flicked stones fly one window width at this speed, in pixels per second.
const float kFlightSpeed = 2000;

// Relies on the order of the enum: the range runs from kind 4 to kind 9, so the vertical lines,
// kinds 2 and 3, fall outside it and flick nothing.
bool isFlickKind(int kind) {
    return kind >= FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE && kind <= FingerRecognizer::INPUT_LINE_UP_DIAGONAL_RTL;
}

bool isStone(const MagicSpecialBullet* bullet) {
    return bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STONE;
}

}  // namespace

NormalTouchLayer* NormalTouchLayer::create() {
    auto* layer = new NormalTouchLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool NormalTouchLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    CTouchManager* manager = CTouchManager::create(
        CTouchManager::TOUCH_NORMAL, this, static_cast<CTouchManager::ClickCallback>(&NormalTouchLayer::clickCallback),
        static_cast<CTouchManager::GestureCallback>(&NormalTouchLayer::gestureCallback));
    if (!manager) {
        return false;
    }
    addChild(manager);
    return true;
}

// Clicks have no effect in this layer; the empty function fills the manager's click callback.
void NormalTouchLayer::clickCallback(int, Vec2) {}

void NormalTouchLayer::gestureCallback(int kind, Vec2 begin, Vec2 end, float, float, float, float) {
    launchSpecialBullet(kind, begin, end);
}

void NormalTouchLayer::launchSpecialBullet(int kind, Vec2 begin, Vec2 end) {
    MapLayer* mapLayer = getMapLayer();
    if (!mapLayer || !isFlickKind(kind)) {
        return;
    }
    const float width = Director::getInstance()->getWinSize().width;
    const Vec2 beginOnMap = mapLayer->getMap()->convertToNodeSpace(begin);
    const Vector<MagicSpecialBullet*>& bullets = mapLayer->getCat()->specialBullets;
    // Searching from the back lets the last stone in the vector win where several overlap, and the
    // return below limits a stroke to one stone.
    for (auto it = bullets.rbegin(); it != bullets.rend(); ++it) {
        MagicSpecialBullet* stone = *it;
        if (!isStone(stone) || stone->getStatus() != MagicSpecialBullet::STATUS_RESTING ||
            !stone->getBoundingBox().containsPoint(beginOnMap)) {
            continue;
        }
        // Only the stroke's direction counts, not its length. With a window 1000 wide, a stroke at
        // 45 degrees moves the stone by about (707, 707) in 0.5 seconds.
        const float angle = (end - begin).getAngle();
        const Vec2 flight(width * std::cos(angle), width * std::sin(angle));
        // Leaving the resting state keeps a second stroke from launching the same stone in
        // mid-flight.
        stone->setStatus(MagicSpecialBullet::STATUS_FLICKED);
        stone->runAction(Sequence::create(MoveBy::create(width / kFlightSpeed, flight),
                                          CallFuncN::create([this](Node* flown) { removeSpecialBullet(flown); })));
        return;
    }
}

void NormalTouchLayer::removeSpecialBullet(Node* stone) {
    MapLayer* mapLayer = getMapLayer();
    // This runs when the flight ends, so the map layer is looked up and tested again instead of
    // being carried over from the launch.
    if (!mapLayer || !stone) {
        return;
    }
    mapLayer->blocks.eraseObject(stone);
    mapLayer->getCat()->removeSpecialBulletFromVector(dynamic_cast<MagicSpecialBullet*>(stone));
    // Detaching comes last because it may release the final reference to the stone, which the two
    // removals above still need.
    stone->removeFromParent();
}

bool NormalTouchLayer::isAreaContaintsPos(const Vec2& pos) {
    MapLayer* mapLayer = getMapLayer();
    if (!mapLayer) {
        return false;
    }
    const Vec2 onMap = mapLayer->getMap()->convertToNodeSpace(pos);
    const Vector<MagicSpecialBullet*>& bullets = mapLayer->getCat()->specialBullets;
    for (auto it = bullets.rbegin(); it != bullets.rend(); ++it) {
        // A stone in flight is still this layer's, so a touch on it draws no spell.
        if (isStone(*it) && (*it)->getBoundingBox().containsPoint(onMap)) {
            return true;
        }
    }
    // Click items count too, so a touch on a puzzle stone or music box is also reported as taken.
    for (Sprite* item : mapLayer->clickItems) {
        if (item->getBoundingBox().containsPoint(onMap)) {
            return true;
        }
    }
    return false;
}

// Callers use getMap and getCat without further tests, so both must be present in any layer
// returned.
MapLayer* NormalTouchLayer::getMapLayer() const {
    Node* scene = getParent();
    auto* mapLayer = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    // A level is built by then; anything less has nothing to flick.
    return mapLayer && mapLayer->getMap() && mapLayer->getCat() ? mapLayer : nullptr;
}

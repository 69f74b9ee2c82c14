/*
 * A ceiling that is driven frame by frame from the hero's x position. Entering the trigger stretch
 * starts an endless shake, fall, rest and rise cycle on both the tile layer and this node; leaving
 * it stops both and puts them back at the raised place. The boxes built from the map objects are
 * children of the node, so they move with it, and after each of these steps the thorn boxes are
 * tested against the hero in map coordinates.
 */
#include "mechanisms/Thorn.h"

#include <algorithm>
#include <new>
#include <string>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseBackOut.h"
#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "core/Global.h"
#include "hero/Cat.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsMaterial.h"
#include "stage/MapLayer.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const char* const kFloorType = "floor";
const char* const kThornType = "thorn";
const char* const kInfoType = "thornInfo";
// Trigger stretches are given in tile columns of this width.
const float kColumnWidth = 200;

const int kBoxTag = 1;
const int kBoxZOrder = 10;
const PhysicsMaterial kBoxMaterial(1, 0, 1);
const float kBoxEdgeWidth = 1;
const int kBoxContactBits = 16;

// The ceiling waits this far above where the tile map draws it.
const Vec2 kRaised(0, 400);
// Each shake goes down 10 and back up 10, so it leaves no offset behind.
const Vec2 kShake(0, 10);
const float kShakeSeconds = 0.1f;
const float kFallSeconds = 2;
const float kRestSeconds = 0.5f;
const float kRiseSeconds = 1.5f;
const float kWaitSeconds = 2;

using mapLayerShared::integerOf;
using mapLayerShared::textOf;

}  // namespace

Thorn* Thorn::create(ValueVector& objects, TileLayer* thorn, MapLayer* level) {
    auto* ceiling = new (std::nothrow) Thorn();
    if (ceiling != nullptr && ceiling->init(objects, thorn, level)) {
        ceiling->autorelease();
        return ceiling;
    }
    delete ceiling;
    return nullptr;
}

bool Thorn::init(ValueVector& objects, TileLayer* thorn, MapLayer* mapLayer) {
    if (!Node::init()) {
        return false;
    }
    // Both are stored before the loop because addBox registers its boxes with the level.
    layer = thorn;
    level = mapLayer;
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        const std::string type = textOf(object, "type");
        if (type == kFloorType || type == kThornType) {
            addBox(object, type == kThornType);
        } else if (type == kInfoType) {
            // Columns become map x: startGidX 12 gives 2400 and endGidX 15 gives 3000.
            startX = static_cast<float>(integerOf(object, "startGidX")) * kColumnWidth;
            endX = static_cast<float>(integerOf(object, "endGidX")) * kColumnWidth;
        }
    }
    scheduleUpdate();
    return true;
}

void Thorn::addBox(const ValueMap& object, bool isThorn) {
    const int width = integerOf(object, "width");
    const int height = integerOf(object, "height");
    const Size size(static_cast<float>(width), static_cast<float>(height));
    Sprite* box = Sprite::create();
    PhysicsBody* body = PhysicsBody::createEdgeBox(size, kBoxMaterial, kBoxEdgeWidth);
    if (!box || !body) {
        return;
    }
    // The sprite has no picture to take a size from, and the bounding box used by the contact test
    // needs one.
    box->setContentSize(size);
    body->setContactTestBitmask(kBoxContactBits);
    box->setPhysicsBody(body);
    addChild(box, kBoxZOrder, kBoxTag);
    // Objects give their lower left corner, the sprite is placed by its centre: x 400 with width
    // 200 gives 500. The halves are whole numbers, so width 101 adds 50.
    box->setPosition(static_cast<float>(integerOf(object, "x") + width / 2),
                     static_cast<float>(integerOf(object, "y") + height / 2));
    // Without a level the box stays a solid child but is listed nowhere.
    if (!level) {
        return;
    }
    if (isThorn) {
        // This list is the one touchThorns goes through.
        level->thorns.pushBack(box);
    } else {
        level->blocks.pushBack(box);
    }
}

void Thorn::update(float) {
    Cat* hero = level ? level->getCat() : nullptr;
    if (!hero) {
        return;
    }
    const float heroX = hero->getPositionX();
    // Both ends of the stretch belong to it.
    if (heroX >= startX && heroX <= endX) {
        // Without this test a new cycle would be stacked on the old one every frame.
        if (!active) {
            runCycle();
        }
    } else {
        stopCycle();
    }
    // Contact is tested outside the stretch as well.
    touchThorns(hero);
}

// The layer and the node run the same cycle side by side, so they stay together.
void Thorn::runCycle() {
    active = true;
    if (layer) {
        // Each target gets an action of its own, since one action object drives one node at a
        // time.
        layer->runAction(cycle());
    }
    runAction(cycle());
}

// A ceiling stopped while it rests is up again, so it no longer counts as resting.
void Thorn::stopCycle() {
    active = false;
    resting = false;
    if (layer) {
        layer->stopAllActions();
        layer->setPosition(kRaised);
    }
    stopAllActions();
    setPosition(kRaised);
}

// One round takes 6.4 seconds: 0.4 shaking, 2 falling, 0.5 resting, 1.5 rising and 2 waiting. All
// moves are relative and must add up to zero, here 400 down and 400 up, or the ceiling would drift
// with every repeat.
Action* Thorn::cycle() {
    const Vec2 down(0, -kRaised.y);
    return RepeatForever::create(Sequence::create(
        MoveBy::create(kShakeSeconds, -kShake), MoveBy::create(kShakeSeconds, kShake),
        MoveBy::create(kShakeSeconds, -kShake), MoveBy::create(kShakeSeconds, kShake),
        EaseBackOut::create(MoveBy::create(kFallSeconds, down)), CallFunc::create([this] { resting = true; }),
        DelayTime::create(kRestSeconds), CallFunc::create([this] { resting = false; }),
        MoveBy::create(kRiseSeconds, kRaised), DelayTime::create(kWaitSeconds)));
}

void Thorn::touchThorns(Cat* hero) {
    bool hit = false;
    const Rect heroBox = hero->getBoundingBox();
    const Node* glider = hero->getGuilder();
    for (Sprite* thorn : level->thorns) {
        const Rect box = boxOnMap(thorn);
        // With a glider out, its shield is tested instead of the hero's box, and a touch destroys
        // the glider without taking hit points here.
        if (glider) {
            if (hero->isShieldTouchedBy(box)) {
                hit = true;
                hero->destroyGuilder();
            }
            continue;
        }
        if (box.intersectsRect(heroBox)) {
            hit = true;
            // touching still holds the last frame's result, so a hero with 120 points drops to 70
            // on the first frame of contact and loses no more until a frame without any. A touch
            // that destroyed the glider counts as contact too.
            if (!touching) {
                const Vec2 at = Global::posRectIntersects(heroBox, box);
                hero->setHp(hero->getHp() - damage);
                hero->beatEffect(at, thorn);
            }
            break;
        }
    }
    touching = hit;
}

Rect Thorn::boxOnMap(const Node* box) const {
    Rect bounds = box->getBoundingBox();
    const Node* map = level->getMap();
    // Only the corner is converted and the size is kept, which holds as long as the node is not
    // scaled or turned against the map. With the node 400 up, a corner at (500, 100) becomes (500,
    // 500).
    bounds.origin = map->convertToNodeSpace(convertToWorldSpace(bounds.origin));
    return bounds;
}

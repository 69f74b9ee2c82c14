/*
 * Turns the map's physics objects into edge bodies and decides what happens when bodies touch.
 * addPhysicsFloor builds one tagged node for each usable object, then registers a listener whose
 * two callbacks tell the partners apart by those tags. The begin callback bursts shots, sounds
 * falling stones and decides whether a contact counts at all; the pre-solve callback lands the
 * hero. floorShake stands apart and moves only the drawn tile layers, not the bodies.
 */
#include "stage/MapLayer.h"

#include <utility>
#include <vector>

#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "input/EventDispatcher.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsContactPreSolve.h"
#include "physics/PhysicsShape.h"
#include "stage/MapLayerShared.h"
#include "stage/Shake.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const char* const kPhysicsGroup = "physics";
const char* const kPolylineType = "polyline";
const char* const kBoxType = "box";
const char* const kPolylinePoints = "polylinePoints";
const int kFloorZOrder = 10;

// Enemy shots that carry a body and burst where they touch.
const int kBurstingShotTags[] = {4, 9};

const char* const kThudSound = "sound/s028.mp3";
const float kShakeSeconds = 0.7f;
const float kShakeStrengthX = 0;
const float kShakeStrengthY = 10;

// Null when the shape has no body or the body no node; both contact callbacks test for it before
// reading tags.
Node* nodeOf(PhysicsShape* shape) {
    PhysicsBody* body = shape ? shape->getBody() : nullptr;
    return body ? body->getNode() : nullptr;
}

bool isFloorOrStone(const Node* node) { return node->getTag() == kFloorTag || node->getTag() == kStoneTag; }

bool isBurstingShot(const Node* node) {
    for (int tag : kBurstingShotTags) {
        if (node->getTag() == tag) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MapLayer::addPhysicsFloor() {
    for (const Value& entry : objectsOf(map, kPhysicsGroup)) {
        const ValueMap& object = entry.asValueMap();
        const std::string type = textOf(object, "type");
        if (type == kPolylineType) {
            addPolylineFloor(object);
        } else if (type == kBoxType) {
            addBoxFloor(object);
        } else {
            log("MapLayer: physics object of type \"%s\" skipped", type.c_str());
        }
    }
    auto* listener = PhysicsContactListener::create();
    listener->onContactBegin = [this](PhysicsContact& contact) { return contactBeginCallback(contact); };
    listener->onContactPreSolve = [this](PhysicsContact& contact, PhysicsContactPreSolve& solve) {
        return landCat(contact, solve);
    };
    // Tying the listener to this layer's node makes it go away with the layer, whose pointer both
    // lambdas capture.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MapLayer::addPolylineFloor(const ValueMap& object) {
    // Points are relative to the object's own position. For an object at (100, 200), a stored
    // point (50, 30) becomes (50, -30) and lies at (150, 170) on the map.
    auto it = object.find(kPolylinePoints);
    std::vector<Vec2> points;
    if (it != object.end() && it->second.getType() == Value::Type::VECTOR) {
        for (const Value& point : it->second.asValueVector()) {
            const ValueMap& xy = point.asValueMap();
            // The editor stores the points with y growing downward.
            points.emplace_back(static_cast<float>(integerOf(xy, "x")), static_cast<float>(-integerOf(xy, "y")));
        }
    }
    // A line needs two points. A missing or mistyped point list leaves the vector empty and ends
    // in the same logged skip.
    PhysicsBody* body = points.size() < 2 ? nullptr
                                          : PhysicsBody::createEdgeChain(points.data(), static_cast<int>(points.size()),
                                                                         kFloorMaterial, kFloorEdgeWidth);
    if (!body) {
        log("MapLayer: physics polyline at x %d without a line skipped", integerOf(object, "x"));
        return;
    }
    addFloorNode(body, Vec2(static_cast<float>(integerOf(object, "x")), static_cast<float>(integerOf(object, "y"))));
}

void MapLayer::addBoxFloor(const ValueMap& object) {
    const int x = integerOf(object, "x");
    const int y = integerOf(object, "y");
    const int width = integerOf(object, "width");
    const int height = integerOf(object, "height");
    PhysicsBody* body = PhysicsBody::createEdgeBox(Size(static_cast<float>(width), static_cast<float>(height)),
                                                   kFloorMaterial, kFloorEdgeWidth);
    if (!body) {
        log("MapLayer: physics box at x %d skipped", x);
        return;
    }
    // The edge box is centred on its node, while the object gives a corner, so half the size is
    // added. The division is in whole numbers: x 100 with width 51 gives 125.
    addFloorNode(body, Vec2(static_cast<float>(x + width / 2), static_cast<float>(y + height / 2)));
}

Sprite* MapLayer::addFloorNode(PhysicsBody* body, const Vec2& position) {
    // The physics engine reports a contact to the listener only when the test masks of the two
    // bodies allow it, so without this the callbacks would not hear of the floor.
    body->setContactTestBitmask(kFloorContactBits);
    Sprite* floor = Sprite::create();
    // Both contact callbacks recognise a floor by this tag alone.
    map->addChild(floor, kFloorZOrder, kFloorTag);
    floor->setPhysicsBody(body);
    floor->setPosition(position);
    return floor;
}

// Returning false makes the engine ignore the contact, so a shot bursts without pushing or
// bouncing. Shots are tested before stones, so a shot that hits a stone bursts and makes no thud.
bool MapLayer::contactBeginCallback(PhysicsContact& contact) {
    Node* a = nodeOf(contact.getShapeA());
    Node* b = nodeOf(contact.getShapeB());
    if (!a || !b) {
        return false;
    }
    if (isBurstingShot(a) && isFloorOrStone(b)) {
        Global::enemyBulletEffect(a);
        return false;
    }
    if (isBurstingShot(b) && isFloorOrStone(a)) {
        Global::enemyBulletEffect(b);
        return false;
    }
    if (a->getTag() == kStoneTag && isFloorOrStone(b)) {
        Global::playEffect(kThudSound);
    }
    if (b->getTag() == kStoneTag && isFloorOrStone(a)) {
        Global::playEffect(kThudSound);
    }
    return true;
}

// The hero has a body only on a vine bridge; this is how it lands from one onto a floor.
bool MapLayer::landCat(PhysicsContact& contact, PhysicsContactPreSolve& solve) {
    Node* a = nodeOf(contact.getShapeA());
    Node* b = nodeOf(contact.getShapeB());
    if (!a || !b) {
        return true;
    }
    // The engine does not promise which shape comes first, so both pairings are tried.
    for (auto [hero, floor] : {std::make_pair(a, b), std::make_pair(b, a)}) {
        auto* landing = hero->getTag() == kCatTag ? dynamic_cast<Cat*>(hero) : nullptr;
        // Pre-solve is called again on each step of a lasting touch. Testing isAIR, which is
        // cleared below, keeps the landing from being repeated while the hero stands.
        if (!landing || floor->getTag() != kFloorTag || !landing->isAIR()) {
            continue;
        }
        // No surface motion, full friction and no restitution: the hero neither slides nor bounces
        // as he touches down.
        solve.setSurfaceVelocity(Vec2::ZERO);
        solve.setFriction(1);
        solve.setRestitution(0);
        landing->setAIR(false);
        landing->jumpCallback();
        landing->setSpeedUp(0);
        landing->setSpeedDown(0);
    }
    return true;
}

void MapLayer::floorShake() {
    // The profile names the floor layer currently in play, so that one shakes and not a fixed
    // layer.
    TileLayer* floor = map->getLayer(UserInfo::getInstance()->getPlayFloor());
    TileLayer* trap = map->getLayer(kTrapLayer);
    Shake* shake = Shake::create(kShakeSeconds, kShakeStrengthX, kShakeStrengthY);
    if (!shake) {
        return;
    }
    if (floor) {
        floor->runAction(shake);
    }
    if (trap) {
        // An action keeps the state of a single target, so the trap layer needs its own copy. It
        // also shakes when the floor layer is missing.
        trap->runAction(shake->clone());
    }
}

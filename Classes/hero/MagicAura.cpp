/*
 * Builds the glow from a fixed table: one sprite per row is added as a child in table order, and
 * rows with a turn angle get an endless rotation. One missing picture fails the whole aura, and
 * create then deletes it and returns null.
 */
#include "hero/MagicAura.h"

#include <new>

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

struct Ring {
    const char* frame;
    float scale;
    // A ring of 0 degrees stands still.
    float turnDegrees;
    float turnSeconds;
};
// In drawing order.
const Ring kRings[] = {
    {"m2000x4.png", 4, 360, 70},
    {"m2000x4.png", 4, -360, 80},
    {"m2001x10.png", 10, 0, 0},
    {"m2002x10.png", 10, 0, 0},
};

bool addRing(Node* aura, const Ring& ring) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(ring.frame);
    if (!sprite) {
        return false;
    }
    sprite->setScale(ring.scale);
    // The first two rings share a picture but turn opposite ways, one round in 70 and one in 80
    // seconds, so their overlap keeps shifting.
    if (ring.turnDegrees != 0) {
        sprite->runAction(RepeatForever::create(RotateBy::create(ring.turnSeconds, ring.turnDegrees)));
    }
    aura->addChild(sprite);
    return true;
}

}  // namespace

MagicAura* MagicAura::create() {
    auto* aura = new (std::nothrow) MagicAura();
    if (aura != nullptr && aura->init()) {
        aura->autorelease();
        return aura;
    }
    delete aura;
    return nullptr;
}

bool MagicAura::init() {
    if (!Node::init()) {
        return false;
    }
    for (const Ring& ring : kRings) {
        if (!addRing(this, ring)) {
            return false;
        }
    }
    return true;
}

MagicAura::~MagicAura() = default;

/*
 * Stacks the ring pictures at the window's centre, starts their endless turns, and can later drop
 * their textures. Both methods walk the one table, so a ring added there is drawn and dropped
 * alike.
 */
#include "core/RingBackdrop.h"

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "nodes/Sprite.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

using namespace engine;

namespace {

struct Ring {
    const char* file;
    // Degrees per turn; 0 stands still.
    float degrees;
};
const Ring kRings[] = {{"ui/u3000x2.png", 0},
                       {"ui/u3001x2.png", 360},
                       {"ui/u3002x2.png", -360},
                       {"ui/u3003x2.png", 360},
                       {"ui/u3004x2.png", -360}};
constexpr float kRingScale = 2;
constexpr float kTurnSeconds = 20;

}  // namespace

void RingBackdrop::addTo(Node* parent) {
    const Size window = Director::getInstance()->getWinSize();
    for (const Ring& ring : kRings) {
        Sprite* sprite = Sprite::create(ring.file);
        if (!sprite) {
            // A picture that gives no sprite costs only its own ring; the others are still drawn.
            continue;
        }
        sprite->setPosition(window.width / 2, window.height / 2);
        sprite->setScale(kRingScale);
        if (ring.degrees != 0) {
            // 360 degrees in 20 seconds is 18 degrees a second, and a full turn ends where the
            // next begins, so the repeat shows no jump.
            sprite->runAction(RepeatForever::create(RotateBy::create(kTurnSeconds, ring.degrees)));
        }
        parent->addChild(sprite);
    }
}

void RingBackdrop::removeTextures() {
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const Ring& ring : kRings) {
        textures->removeTextureForKey(ring.file);
    }
}

#include "nodes/Sprite.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    if (sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool Sprite::init() { return true; }

}  // namespace engine

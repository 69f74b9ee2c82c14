#include "worldmap/LevelSprite.h"

#include "nodes/Sprite.h"

using namespace engine;

namespace {

const char* const kOpenFrame = "u0013.png";
const char* const kClosedFrame = "u0014.png";

}  // namespace

LevelSprite* LevelSprite::create(int unlockedFlag, int balls, int sign) {
    auto* button = new LevelSprite();
    if (button->init(unlockedFlag, balls, sign)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool LevelSprite::init(int unlockedFlag, int balls, int) {
    if (!Node::init()) {
        return false;
    }
    unlocked = unlockedFlag;
    ballCount = balls;
    picture = Sprite::createWithSpriteFrameName(unlocked != 0 ? kOpenFrame : kClosedFrame);
    if (picture) {
        addChild(picture);
    }
    return true;
}

Rect LevelSprite::getBoundingBox() const {
    const Size size = picture ? picture->getContentSize() : Size();
    const Vec2& centre = getPosition();
    return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

#include "hero/MagicSpecialBullet.h"

#include <cmath>

#include "core/UserInfo.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

const char* const kStarFrame = "m0025.png";
const Size kLightningSize(210, 80);

struct StoneLook {
    int map;
    // 0 for every level of the map.
    int fromLevel;
    const char* frame;
};
// Searched in order: the first row of the played map whose level bound is met.
const StoneLook kStoneLooks[] = {
    {1, 3, "m0922.png"}, {1, 0, "m0039.png"}, {2, 0, "m0129.png"},  {6, 0, "m0129.png"},
    {5, 0, "m0039.png"}, {3, 0, "m0244.png"}, {8, 0, "m0244.png"},  {9, 0, "m0922.png"},
    {4, 0, "m0341.png"}, {7, 0, "m0341.png"}, {10, 0, "m0341.png"},
};

}  // namespace

MagicSpecialBullet* MagicSpecialBullet::create(TYPE bulletType) {
    auto* bullet = new MagicSpecialBullet();
    if (bullet->init(bulletType)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return nullptr;
}

bool MagicSpecialBullet::init(TYPE bulletType) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    type = bulletType;
    switch (type) {
        case TYPE_STAR:
            return addPicture(kStarFrame);
        case TYPE_STONE:
            return addPicture(stoneFrame());
        case TYPE_LIGHTNING:
            size = kLightningSize;
            return true;
    }
    return false;
}

bool MagicSpecialBullet::addPicture(const char* frameName) {
    Sprite* picture = frameName ? Sprite::createWithSpriteFrameName(frameName) : nullptr;
    if (!picture) {
        return false;
    }
    addChild(picture);
    size = picture->getContentSize();
    return true;
}

const char* MagicSpecialBullet::stoneFrame() const {
    const UserInfo* user = UserInfo::getInstance();
    for (const StoneLook& look : kStoneLooks) {
        if (look.map == user->getPlayMapId() && user->getPlayLevelId() >= look.fromLevel) {
            return look.frame;
        }
    }
    return nullptr;
}

Rect MagicSpecialBullet::getBoundingBox() const {
    const Vec2& centre = getPosition();
    if (type != TYPE_LIGHTNING) {
        return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    }
    const float dx = std::fabs(size.width * std::cos(radian));
    const float dy = std::fabs(size.width * std::sin(radian));
    return Rect(centre.x - dx / 2, centre.y - dy / 2, dx, dy);
}

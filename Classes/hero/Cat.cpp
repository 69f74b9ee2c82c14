#include "hero/Cat.h"

#include "core/UserInfo.h"
#include "hero/Light.h"
#include "hero/MagicSpecialBullet.h"

using namespace engine;

namespace {

// The light floats behind the hero and a little above its head.
const Vec2 kLightOffset(-148, 110);

}  // namespace

Cat* Cat::create(int catType, float speed, const Vec2& birthPoint) {
    auto* cat = new Cat();
    if (cat->init(catType, speed, birthPoint)) {
        cat->autorelease();
        return cat;
    }
    delete cat;
    return nullptr;
}

bool Cat::init(int, float, const Vec2&) {
    if (!Node::init()) {
        return false;
    }
    light = Light::create(UserInfo::getInstance()->getPlayLightType());
    if (!light) {
        return false;
    }
    addChild(light);
    light->setPosition(kLightOffset);
    return true;
}

void Cat::addSpecialBullet(MagicSpecialBullet* bullet) { specialBullets.pushBack(bullet); }

void Cat::removeSpecialBulletFromVector(MagicSpecialBullet* bullet) {
    if (bullet) {
        specialBullets.eraseObject(bullet);
    }
}

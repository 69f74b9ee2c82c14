#include "mechanisms/ButtonMusic.h"

#include <new>

using namespace engine;

namespace {

const char* const kBaseFrame = "m0342.png";
const char* const kPlateFrame = "m0343.png";
const int kBaseZOrder = 1;
const int kPlateZOrder = 0;

}  // namespace

ButtonMusic* ButtonMusic::create(const std::string& musicPath) {
    auto* plate = new (std::nothrow) ButtonMusic();
    if (plate != nullptr && plate->init(musicPath)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool ButtonMusic::init(const std::string& note) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    musicPath = note;
    base = Sprite::createWithSpriteFrameName(kBaseFrame);
    plate = Sprite::createWithSpriteFrameName(kPlateFrame);
    if (!base || !plate) {
        return false;
    }
    const float baseHeight = base->getContentSize().height;
    addChild(base, kBaseZOrder);
    base->setPosition(0, baseHeight / 2);
    addChild(plate, kPlateZOrder);
    plate->setPosition(0, baseHeight + plate->getContentSize().height / 2);
    return true;
}

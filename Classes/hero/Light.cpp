#include "hero/Light.h"

#include <cmath>

#include "core/UserInfo.h"
#include "hud/DialogLabel.h"
#include "scene/Director.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

// Tips that stand in the middle of the window rather than on its bottom edge.
const int kCentredTips[] = {1, 24, 25};
// A tip about the risk mode that means nothing in the running mode.
const int kRiskOnlyTip = 20;
const int kTipZOrder = 15;

bool isCentredTip(int id) {
    for (int centred : kCentredTips) {
        if (centred == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

Light* Light::create(int lightKind) {
    auto* light = new Light();
    if (light->init(lightKind)) {
        light->autorelease();
        return light;
    }
    delete light;
    return nullptr;
}

bool Light::init(int lightKind) {
    if (!Node::init()) {
        return false;
    }
    kind = lightKind;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Rect Light::getBoundingBox() const {
    const Rect own(Vec2::ZERO, getContentSize());
    const Node* hero = getParent();
    const Node* map = hero ? hero->getParent() : nullptr;
    if (!map) {
        return Node::getBoundingBox();
    }
    const Vec2 origin = map->convertToNodeSpace(convertToWorldSpace(own.origin));
    return Rect(origin, own.size);
}

bool Light::isLightBeforeCat() const { return worldX() < heroWorldX(); }

float Light::lightToCatDistance() const { return std::fabs(worldX() - heroWorldX()); }

float Light::worldX() const {
    const Node* hero = getParent();
    return hero ? hero->convertToWorldSpace(getPosition()).x : getPositionX();
}

float Light::heroWorldX() const {
    const Node* hero = getParent();
    if (!hero) {
        return 0;
    }
    const Node* map = hero->getParent();
    return map ? map->convertToWorldSpace(hero->getPosition()).x : hero->getPositionX();
}

void Light::addTip(int id) {
    if (UserInfo::getInstance()->getGameMode() == UserInfo::MODE_RUNNING && id == kRiskOnlyTip) {
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    DialogLabel* panel = DialogLabel::create(DialogLabel::SPEAK_GUIDE, id, false);
    if (!scene || !panel) {
        return;
    }
    scene->addChild(panel, kTipZOrder);
    const Size window = Director::getInstance()->getWinSize();
    const float y = isCentredTip(id) ? window.height / 2 : panel->getContentSize().height / 2;
    panel->setPosition(window.width / 2, y);
}

/*
 * Shows an NPC whose looping animation follows the hero's distance. Each update finds the hero
 * through the parent map and picks a status, and setStatus turns a change of status into an
 * animation. Until there is a hero, the status stays as it is.
 */
#include "mechanisms/Greedy.h"

#include <cmath>
#include <new>

#include "hero/Cat.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kSkeletonJson = "npc/n06/n06.json";
const char* const kSkeletonAtlas = "npc/n06/n06.atlas";
const float kSkeletonScale = 1.0f;
const char* const kStand = "stand";
const char* const kTalk = "talk";
const float kMixSeconds = 0.2f;
// Within this the NPC talks.
const float kTalkDistance = 700;

}  // namespace

Greedy* Greedy::create() {
    auto* greedy = new (std::nothrow) Greedy();
    if (greedy != nullptr && greedy->init()) {
        greedy->autorelease();
        return greedy;
    }
    delete greedy;
    return nullptr;
}

bool Greedy::init() {
    if (!Node::init()) {
        return false;
    }
    skeleton = SkeletonNode::createWithFiles(kSkeletonJson, kSkeletonAtlas, kSkeletonScale);
    if (!skeleton) {
        return false;
    }
    addChild(skeleton);
    // Both directions are registered, so going from standing to talking and back blends alike.
    skeleton->setMix(kStand, kTalk, kMixSeconds);
    skeleton->setMix(kTalk, kStand, kMixSeconds);
    scheduleUpdate();
    return true;
}

// Beyond the right edge of the screen the NPC keeps whatever it plays, and starts afresh
// when it comes on screen.
void Greedy::update(float) {
    const Node* map = getParent();
    const auto* level = MapLayer::ofMap(map);
    const Cat* hero = level ? level->getCat() : nullptr;
    if (!hero) {
        return;
    }
    const Vec2 onScreen = map->convertToWorldSpace(getPosition());
    const float screenWidth = Director::getInstance()->getWinSize().width;
    // The skeleton's width is added so that the NPC counts as off screen once it is well past the
    // edge: with a screen of 1000 and a width of 200, beyond 1200.
    if (onScreen.x > screenWidth + skeleton->getBoundingBox().size.width) {
        setStatus(STATUS_OFF_SCREEN);
        return;
    }
    const float distance = std::fabs(hero->getPositionX() - getPositionX());
    // At exactly 700 the NPC talks.
    setStatus(distance > kTalkDistance ? STATUS_STAND : STATUS_TALK);
}

void Greedy::setStatus(STATUS next) {
    // Update asks for a status every frame; without this return the animation would restart each
    // time and stay on its first frame.
    if (next == status) {
        return;
    }
    if (next != STATUS_OFF_SCREEN) {
        skeleton->setToSetupPose();
        skeleton->setAnimation(0, next == STATUS_STAND ? kStand : kTalk, true);
    }
    status = next;
}

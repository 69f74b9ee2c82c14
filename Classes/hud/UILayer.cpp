#include "hud/UILayer.h"

#include <algorithm>
#include <new>

#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kNoWalk = "none";
const char* const kProgressFrame = "missionpg.png";
const float kProgressY = 50;
const float kFullPercent = 100;
// A level whose end point lies left of this has none.
const float kLeastEndX = 1;
const float kGoldTick = 0.02f;
const float kClockTick = 1;

}  // namespace

UILayer* UILayer::create() {
    auto* layer = new (std::nothrow) UILayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool UILayer::init() {
    if (!Layer::init()) {
        return false;
    }
    goldCount = UserInfo::getInstance()->getGold();
    goldTarget = goldCount;
    addmissionProgress();
    magicBook = Node::create();
    addChild(magicBook);
    schedule(&UILayer::tickTime, kClockTick);
    return true;
}

void UILayer::tickTime(float) { ++playTime; }

void UILayer::pauseTime() { unschedule(&UILayer::tickTime); }

void UILayer::addmissionProgress() {
    missionProgress = ProgressTimer::create(Sprite::createWithSpriteFrameName(kProgressFrame));
    if (!missionProgress) {
        return;
    }
    missionProgress->setType(ProgressTimer::Type::BAR);
    missionProgress->setMidpoint(Vec2(0, 0.5f));
    missionProgress->setBarChangeRate(Vec2(1, 0));
    missionProgress->setPosition(Director::getInstance()->getWinSize().width / 2, kProgressY);
    missionProgress->setPercentage(0);
    addChild(missionProgress);
}

void UILayer::setMissionProgress(MapLayer* level) {
    if (!missionProgress || !missionProgress->isVisible() || !level || !level->getCat()) {
        return;
    }
    const float endX = level->getEndPosX();
    if (endX < kLeastEndX) {
        missionProgress->setVisible(false);
        return;
    }
    missionProgress->setPercentage(std::min(kFullPercent, level->getCat()->getPositionX() / endX * kFullPercent));
}

void UILayer::modifyGold(int target) {
    goldTarget = target;
    if (!isScheduled(&UILayer::modify)) {
        schedule(&UILayer::modify, kGoldTick);
    }
}

void UILayer::modify(float) {
    if (goldCount < goldTarget) {
        ++goldCount;
    } else if (goldCount > goldTarget) {
        --goldCount;
    } else {
        unschedule(&UILayer::modify);
    }
}

std::string UILayer::getLeftOrRightWalk() const { return kNoWalk; }

int UILayer::setLifeList(int change) { return change; }

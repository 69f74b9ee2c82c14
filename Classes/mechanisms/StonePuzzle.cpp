/*
 * A stone sprite that remembers whether its puzzle is solved and, on two levels, starts out either
 * solved or sparkling, depending on what the player owns. The sparkles hang on a separate child
 * node, so solving the stone clears them all at once and leaves the stone itself in place.
 */
#include "mechanisms/StonePuzzle.h"

#include <new>

#include "core/Global.h"
#include "core/UserInfo.h"
#include "nodes/ParticleSystem.h"

using namespace engine;

namespace {

const char* const kStoneFrame = "m0012.png";
const char* const kSparkles[] = {"Effect/005.plist", "Effect/006.plist"};
const Vec2 kSparkleAnchor(0.5f, 0);

// The two tutorial stones, solved already once their reward is owned.
struct TutorialStone {
    int map;
    int level;
};
// Map 1, level 1 is tied to the star magic; map 2, level 3 below is tied to owning cat 2.
const TutorialStone kStarStone = {1, 1};
const TutorialStone kCatStone = {2, 3};
const int kRewardCat = 2;

bool isLevel(const TutorialStone& stone, const UserInfo* user) {
    return user->getPlayMapId() == stone.map && user->getPlayLevelId() == stone.level;
}

}  // namespace

StonePuzzle* StonePuzzle::create(const std::string& puzzleName) {
    auto* stone = new (std::nothrow) StonePuzzle();
    if (stone != nullptr && stone->init(puzzleName)) {
        stone->autorelease();
        return stone;
    }
    delete stone;
    return nullptr;
}

bool StonePuzzle::init(const std::string& name) {
    if (!initWithSpriteFrameName(kStoneFrame)) {
        return false;
    }
    puzzleName = name;
    // Made before the ownership test, because setIsPass(true) and addSparkles both use it without
    // a null check.
    effectNode = Node::create();
    const Size& size = getContentSize();
    effectNode->setPosition(size.width / 2, size.height / 8);
    addChild(effectNode);
    const UserInfo* user = UserInfo::getInstance();
    const bool starStone = isLevel(kStarStone, user);
    // On other levels the stone stays unsolved and gets no sparkles.
    if (!starStone && !isLevel(kCatStone, user)) {
        return true;
    }
    const bool rewardOwned = starStone ? user->isMagicMaster(Global::MAGIC_STAR) : user->isPlayerOwn(kRewardCat);
    if (rewardOwned) {
        setIsPass(true);
    } else {
        addSparkles();
    }
    return true;
}

void StonePuzzle::setIsPass(bool passed) {
    if (passed) {
        // Passing false later does not bring the sparkles back.
        effectNode->removeAllChildren();
    }
    pass = passed;
}

void StonePuzzle::addSparkles() {
    for (const char* plist : kSparkles) {
        if (ParticleSystem* sparkle = ParticleSystem::create(plist)) {
            sparkle->setAnchorPoint(kSparkleAnchor);
            sparkle->setPositionType(ParticleSystem::PositionType::GROUPED);
            effectNode->addChild(sparkle);
        }
    }
}

/*
 * Runs one jumping egg from creation to its end: the type picks stats and a skeleton, move waits
 * until the egg nears the screen, and each later change of state goes through setStatus. Hits are
 * judged by the base class, and the becomeAbsorbed and becomeDead overrides lead back into
 * setStatus. Defeat pays gold, may teach a tip or drop a card, and on map 9 can hatch a young
 * enemy. An egg that hatches stays in the map, hidden, until the young one has finished its rise.
 */
#include "enemies/N01Egg.h"

#include <iterator>
#include <new>

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "enemies/N07FlyDragon.h"
#include "enemies/N13Bat.h"
#include "enemies/Retained.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicCard.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct EggKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
};

// The row number is the egg type. init takes its upper bound from the table's size, so an added
// row becomes a valid type by itself, while kBatEgg and kDragonEgg depend on the order of the
// rows.
const EggKind kKinds[] = {
    {60, 30, 2, "npc/n01/n01"},
    {65, 30, 3, "npc/n0166/n0166"},
    {70, 35, 3, "npc/n0177/n0177"},
};

const float kMixSeconds = 0.2f;
const float kBarRise = 30;
const int kWakeMarginLow = 50;
const int kWakeMarginHigh = 500;

const char* const kStayBack = "jump stay back";
const char* const kJumpLeft = "jump left";
const char* const kJumpRight = "jump right";
const char* const kStepEvent = "s055";
const char* const kStepSound = "sound/s055.mp3";

struct JumpChoice {
    const char* jumpType;
    const char* animation;
};

const JumpChoice kJumpChoices[] = {
    {"stayBack", kStayBack},
    {"left", kJumpLeft},
    {"right", kJumpRight},
};
const char* const kRandomJump = "random";

const int kHatchMap = 9;
const int kBatEgg = 0;
const int kDragonEgg = 2;
const int kHatchedBatType = 1;
const int kHatchedDragonType = 2;
const float kBatSpread = 200;
// Heights on the map itself, not offsets from the egg as kBatSpread is.
const int kBatLowY = 1000;
const int kBatHighY = 1310;
const float kBatRiseSpeed = 450;
const float kDragonReach = 250;
const float kDragonRise = 45;
const float kDragonRiseSpeed = 250;
const int kDragonTag = 25;
const int kYoungZOrder = 12;

const int kTutorialMap = 1;
const int kTipLevel = 1;
const int kDoorCardLevel = 3;
const int kTipEgg = 1;
const int kSeedCardEgg = 2;
const int kFirstFightTip = 4;
const int kCardZOrder = 10;

bool playing(int mapId, int levelId) {
    UserInfo* user = UserInfo::getInstance();
    return user->getPlayMapId() == mapId && user->getPlayLevelId() == levelId;
}

}  // namespace

N01Egg* N01Egg::create(int type, const std::string& jump) {
    auto* egg = new (std::nothrow) N01Egg();
    if (egg && egg->init(type, jump, 0, false)) {
        egg->autorelease();
        return egg;
    }
    // Reached only before autorelease, so no pool holds the egg and it has to be freed here;
    // deleting null does nothing.
    delete egg;
    return nullptr;
}

N01Egg* N01Egg::create(int type, const std::string& jump, int role) {
    auto* egg = new (std::nothrow) N01Egg();
    if (egg && egg->init(type, jump, role, true)) {
        egg->autorelease();
        return egg;
    }
    delete egg;
    return nullptr;
}

bool N01Egg::init(int eggType, const std::string& jump, int role, bool cached) {
    if (!Sprite::init()) {
        return false;
    }
    if (eggType < 0 || eggType >= static_cast<int>(std::size(kKinds))) {
        log("N01Egg: no egg of type %d", eggType);
        return false;
    }
    jumpType = jump;
    type = eggType;
    appear = role;
    const EggKind& kind = kKinds[type];
    const std::string key = kind.skeleton;
    // The cache is asked with the bare path, the files with the same path plus their endings. Both
    // ways leave skeleton null on failure and meet at the one test below.
    if (cached) {
        SpineCache* cache = SpineCache::getInstance();
        SkeletonData* data = cache ? cache->getSkeletonDataFromCache(key) : nullptr;
        skeleton = data ? SkeletonNode::createWithData(data) : nullptr;
    } else {
        skeleton = SkeletonNode::createWithFiles(key + ".json", key + ".atlas", 1);
    }
    if (!skeleton) {
        log("N01Egg: no skeleton %s", kind.skeleton);
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setMix(kJumpLeft, kJumpRight, kMixSeconds);
    skeleton->setMix(kJumpRight, kJumpLeft, kMixSeconds);
    // Captures nothing, so the listener neither keeps the egg alive nor depends on it.
    skeleton->setEventListener([](int, const SkeletonEvent& event) {
        if (event.name == kStepEvent) {
            Global::playEffect(kStepSound);
        }
    });
    return true;
}

// Side effects run before the new status is stored, so whatever they call still sees the old one.
// The test for an equal value keeps a repeated call from paying gold or dropping cards twice.
// Nothing here forbids leaving a final state; that rests on the callers, as move acts only on an
// idle egg and collision ignores an absorbed or dead one.
void N01Egg::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    switch (value) {
        case STATUS_JUMP:
            startJumping();
            break;
        case STATUS_ABSORBED:
            dropDoorCard();
            skeleton->setToSetupPose();
            // The looping jump would move the bones out of the setup pose again on its next
            // update, so its time is stopped as well.
            skeleton->setTimeScale(0);
            break;
        case STATUS_DEAD:
            skeleton->setToSetupPose();
            skeleton->setTimeScale(0);
            die();
            break;
        case STATUS_IDLE:
            break;
    }
    status = value;
}

// Chosen once: the animation loops for the egg's whole life.
void N01Egg::startJumping() {
    skeleton->setToSetupPose();
    if (jumpType == kRandomJump) {
        Global::setSrand();
        skeleton->setAnimation(0, Global::randInt(0, 2) == 0 ? kJumpLeft : kJumpRight, true);
        return;
    }
    // "random" is handled above and has no row here. A name without a match starts no animation:
    // the egg stands in its setup pose but still counts as jumping.
    for (const JumpChoice& choice : kJumpChoices) {
        if (jumpType == choice.jumpType) {
            skeleton->setAnimation(0, choice.animation, true);
            return;
        }
    }
}

void N01Egg::dropDoorCard() {
    if (playing(kTutorialMap, kDoorCardLevel) && !UserInfo::getInstance()->isMagicMaster(Global::MAGIC_DOOR)) {
        fallMagicCard(Global::MAGIC_DOOR);
    }
}

// On map 9 the egg hides and hatches instead of flying off; it pays its gold either way.
void N01Egg::die() {
    if (UserInfo::getInstance()->getPlayMapId() == kHatchMap) {
        // Hidden rather than removed, because hatching still needs the egg's box and parent, and
        // the end of the rise looks up the level through it.
        setVisible(false);
        if (type == kBatEgg) {
            addBat();
        } else if (type == kDragonEgg) {
            addFlyDragon();
        }
    } else {
        deadAction(hitRadian);
    }
    catGainEnemyGold(gold);
    teach();
    dropDoorCard();
}

void N01Egg::teach() {
    if (!playing(kTutorialMap, kTipLevel)) {
        return;
    }
    UserInfo* user = UserInfo::getInstance();
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    // The tip needs the cat and its light; the card below needs neither, so a missing cat costs
    // only the tip.
    if (!user->isTipOwn(kFirstFightTip) && appear == kTipEgg && cat && cat->light) {
        cat->light->addTip(kFirstFightTip);
    }
    if (!user->isMagicMaster(Global::MAGIC_SEED) && appear == kSeedCardEgg) {
        fallMagicCard(Global::MAGIC_SEED);
    }
}

void N01Egg::move(float) {
    if (status == STATUS_IDLE) {
        wakeUp();
    }
}

// A fresh margin each frame, so eggs side by side wake at different moments.
void N01Egg::wakeUp() {
    Node* map = getParent();
    if (!map) {
        return;
    }
    Global::setSrand();
    const float margin = static_cast<float>(Global::randInt(kWakeMarginLow, kWakeMarginHigh));
    // With a window 1000 wide, a box 100 wide and a margin of 200, the egg wakes below a screen x
    // of 1300. Even the smallest margin wakes it below 1150. There is no lower bound, so an egg
    // already left of the screen wakes too.
    const float reach = Director::getInstance()->getWinSize().width + getBoundingBox().size.width + margin;
    if (map->convertToWorldSpace(getPosition()).x < reach) {
        setStatus(STATUS_JUMP);
    }
}

void N01Egg::collision(Node* cat) {
    if (status == STATUS_ABSORBED || status == STATUS_DEAD) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE, true});
}

// The skeleton reports its box in the egg's own space; the corner is carried into the map's space
// while the size is kept as it is, which suits an egg that is neither scaled nor turned.
Rect N01Egg::getBoundingBox() const {
    const Rect box = skeleton ? skeleton->getBoundingBox() : Rect();
    return Rect(pointInParent(box.origin), box.size);
}

// Stays in the egg's own space, unlike getBoundingBox: 30 above the middle of the skeleton's top
// edge.
Vec2 N01Egg::hpBarPosition() const {
    const Rect box = skeleton ? skeleton->getBoundingBox() : Rect();
    return Vec2(box.getMidX(), box.getMaxY() + kBarRise);
}

void N01Egg::addBat() {
    const Rect box = getBoundingBox();
    const Vec2 from(box.getMidX(), box.getMinY());
    Global::setSrand();
    // An egg centred at x 500 sends its bat to an x between 300 and 700. The bounds are cut to
    // whole numbers for randInt.
    const Vec2 to(static_cast<float>(
                      Global::randInt(static_cast<int>(from.x - kBatSpread), static_cast<int>(from.x + kBatSpread))),
                  static_cast<float>(Global::randInt(kBatLowY, kBatHighY)));
    N13Bat* bat = N13Bat::create(kHatchedBatType, to);
    if (!bat) {
        return;
    }
    hatch(bat, &bat->hatching, from, to, kBatRiseSpeed);
    bat->setStatus(N13Bat::STATUS_HUNT);
}

void N01Egg::addFlyDragon() {
    const Rect box = getBoundingBox();
    const Vec2 from(box.getMidX(), box.getMinY());
    // The two bounds lie 250 to either side of the egg: one centred at x 800 gives 550 and 1050.
    // The rise itself goes straight up.
    N07FlyDragon* dragon = N07FlyDragon::create(kHatchedDragonType, from.x - kDragonReach, from.x + kDragonReach);
    if (!dragon) {
        return;
    }
    hatch(dragon, &dragon->hatching, from, Vec2(from.x, getPositionY() + kDragonRise), kDragonRiseSpeed);
    dragon->setTag(kDragonTag);
    dragon->setStatus(N07FlyDragon::STATUS_FLY);
}

// The young one's rise is its own action; it holds the egg, which leaves the map at its end.
void N01Egg::hatch(Enemy* young, bool* hatching, const Vec2& from, const Vec2& to, float speed) {
    MapLayer* layer = level();
    if (!layer) {
        return;
    }
    getParent()->addChild(young, kYoungZOrder);
    young->addHpProgress();
    young->setPosition(from);
    layer->enemies.pushBack(young);
    *hatching = true;
    // This handle keeps the egg alive until the callback has run, even if the map lets go of it
    // earlier. The hatching pointer reaches into the young one, which is valid there because the
    // callback runs as that same young one's action.
    auto egg = retained(this);
    auto done = [egg, hatching]() {
        *hatching = false;
        if (MapLayer* eggLevel = egg->level()) {
            eggLevel->removeEnemyFromVector(egg.get());
        }
        egg->removeFromParent();
    };
    // Dividing distance by speed keeps the pace equal for near and far targets: 900 at a speed of
    // 450 takes two seconds.
    young->runAction(Sequence::create(MoveTo::create(from.distance(to) / speed, to), CallFunc::create(done)));
}

void N01Egg::fallMagicCard(Global::MAGIC_TYPE magic) {
    Node* map = getParent();
    MagicCard* card = map ? MagicCard::create(magic) : nullptr;
    if (!card) {
        return;
    }
    map->addChild(card, kCardZOrder);
    const Rect box = getBoundingBox();
    // Placed at the middle of the egg before the fall is started.
    card->setPosition(Vec2(box.getMidX(), box.getMidY()));
    card->fallToFloor();
}

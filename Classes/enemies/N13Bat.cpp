/*
 * Runs a flying enemy that hunts the hero, swoops through him and splits when a weak bullet hits
 * it. move drives the position while it hunts; a swoop or a flight out is a chain of actions whose
 * last step sets STATUS_HUNT again. A bullet weaker than its hp hides the bat behind a burst, and
 * when the burst ends addBat shows it again and adds one or two new bats of the same type. The
 * splitting flag covers that gap: while it is set, move and collision do nothing.
 */
#include "enemies/N13Bat.h"

#include <cmath>
#include <iterator>
#include <new>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Global.h"
#include "enemies/Retained.h"
#include "hero/Cat.h"
#include "hero/MagicBullet.h"
#include "hero/MagicSpecialBullet.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct BatKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    const char* burstFrame;
    // The split bats start this far to either side of the hit point and fly out to an x
    // between near and far from it.
    float start;
    float nearX;
    float farX;
    bool splitsInThree;
};

// The row number is the type given to create, and the witch picks her bats by it (0 and 3), so new
// rows belong at the end.
const BatKind kKinds[] = {
    {70, 50, 10, "npc/n13/n13", "n1300.png", 200, 100, 400, false},
    {70, 50, 10, "npc/n1366/n1366", "n136600.png", 200, 100, 400, false},
    {75, 70, 11, "npc/n1377/n1377", "n137700.png", 200, 100, 400, false},
    {75, 60, 12, "npc/n1388/n1388", "n138800.png", 300, 300, 600, true},
};
// The third bat starts at the hit point and flies out to within this of it.
const float kMiddleReach = 200;

const float kHuntSpeed = 450;
const float kHuntReach = 500;
const float kSwoopSpeed = 700;
// The swoop goes this far below the top of the hero's box.
const float kSwoopDepth = 140;
// Whole seconds between swoops; with the upper bound left out the wait is 2, 3 or 4.
const int kSwoopIntervalLow = 2;
const int kSwoopIntervalHigh = 5;
const float kBoxHalfWidth = 85;
const float kBoxSize = 170;
const Vec2 kBarPosition(0, 190);
const float kMixSeconds = 0.2f;
// 700 px, squared.
const float kStarReachSquared = 490000;
// 300 px, squared: a bolt passing this close hurts without touching.
const float kBoltReachSquared = 90000;

const char* const kFly = "fly";
const char* const kSwoop = "fire";

const char* const kBurstSound = "sound/s062.mp3";
const int kBurstZOrder = 14;
const float kBurstStartScale = 0.5f;
const float kBurstEndScale = 2;
const float kBurstGrowSeconds = 0.5f;
const float kBurstFadeSeconds = 0.2f;
const int kBatZOrder = 12;

}  // namespace

// The result is autoreleased, so the caller has to add it to a parent or retain it. Null when init
// fails.
N13Bat* N13Bat::create(int type, const Vec2& home) {
    auto* bat = new (std::nothrow) N13Bat();
    if (bat && bat->init(type, home)) {
        bat->autorelease();
        return bat;
    }
    delete bat;
    return nullptr;
}

bool N13Bat::init(int batType, const Vec2& home) {
    if (!Sprite::init()) {
        return false;
    }
    // Checked before type is stored, since type indexes kKinds here and again at each split.
    if (batType < 0 || batType >= static_cast<int>(std::size(kKinds))) {
        log("N13Bat: no bat of type %d", batType);
        return false;
    }
    type = batType;
    // The methods here read back only its y, the height that swoops and flights out return to.
    homePoint = home;
    const BatKind& kind = kKinds[type];
    skeleton = cachedSkeleton("N13Bat", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setMix(kFly, kSwoop, kMixSeconds);
    skeleton->setMix(kSwoop, kFly, kMixSeconds);
    return true;
}

// Mirrors the whole node, so the picture faces left at scale 1. The early return relies on dir and
// the scale changing together.
void N13Bat::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

void N13Bat::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    // Clears what the last animation left on the bones before the next one starts. Setting the
    // current status again returns above, so a running loop is not restarted.
    skeleton->setToSetupPose();
    switch (value) {
        case STATUS_HUNT:
        case STATUS_SPLIT:
        case STATUS_SUMMONED:
            skeleton->setAnimation(0, kFly, true);
            break;
        case STATUS_SWOOP:
            skeleton->setAnimation(0, kSwoop, true);
            break;
        case STATUS_ABSORBED:
            // A swoop or flight out still running would carry the held bat on and then set it back
            // to STATUS_HUNT.
            stopAllActions();
            skeleton->setTimeScale(0);
            break;
        case STATUS_DEAD:
            dieFlung(skeleton);
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

void N13Bat::move(float dt) {
    // The hidden bat has to stay where it was hit until addBat places it.
    if (splitting) {
        return;
    }
    // The other states need nothing per frame: in a swoop or a flight out, actions move the bat.
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_HUNT && !hatching) {
        hunt(dt);
    }
}

void N13Bat::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_HUNT);
    }
}

// Within reach it keeps its way and overshoots the hero; beyond it, it turns back.
void N13Bat::hunt(float dt) {
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    if (!cat) {
        return;
    }
    // Positive when the hero is to the right. At exactly 500 px he still counts as near; flying
    // right, the bat keeps on at -500 and turns left at -501.
    const float dx = cat->getPositionX() - getPositionX();
    const bool near = std::fabs(dx) <= kHuntReach;
    if (swoopTimer >= swoopInterval && near) {
        attackCat(cat);
        swoopTimer = 0;
        Global::setSrand();
        swoopInterval = static_cast<float>(Global::randInt(kSwoopIntervalLow, kSwoopIntervalHigh));
        return;
    }
    // The clock also runs while the hero is far away, so a bat whose swoop is overdue dives on the
    // first frame he is near.
    swoopTimer += dt;
    if (!near) {
        setDir(dx < 0 ? DIR_LEFT : DIR_RIGHT);
    }
    const float step = kHuntSpeed * dt;
    setPositionX(getPositionX() + (dir == DIR_LEFT ? -step : step));
}

// Down through the hero's head and up to the home height as far beyond as it started before.
void N13Bat::attackCat(Node* cat) {
    // Set before the moves start, so that hunt no longer shifts the position the actions are
    // working on.
    setStatus(STATUS_SWOOP);
    const Rect heroBox = cat->getBoundingBox();
    const Vec2 target(heroBox.getMidX(), heroBox.getMaxY() - kSwoopDepth);
    const Vec2 start = getPosition();
    setDir(start.x <= target.x ? DIR_RIGHT : DIR_LEFT);
    // Both legs take the time of the first. From (1000, 900) to a target at (1210, 620) is 350 px,
    // so 0.5 s down and 0.5 s up, ending at x = 2 * 1210 - 1000 = 1420.
    const float seconds = start.distance(target) / kSwoopSpeed;
    runAction(Sequence::create(MoveTo::create(seconds, target),
                               MoveTo::create(seconds, Vec2(2 * target.x - start.x, homePoint.y)),
                               CallFunc::create([this]() { setStatus(STATUS_HUNT); })));
}

// The burst is another node's action: it holds the bat until it has run.
void N13Bat::beatByNormalBulletEffect(const Vec2& hitPoint) {
    // Otherwise the rest of the flight would go on unseen and its last step would set STATUS_HUNT
    // in the middle of the burst.
    if (status == STATUS_SWOOP || status == STATUS_SPLIT) {
        stopAllActions();
    }
    setVisible(false);
    splitting = true;
    Global::playEffect(kBurstSound);
    Node* map = getParent();
    Sprite* burst = map ? Sprite::createWithSpriteFrameName(kKinds[type].burstFrame) : nullptr;
    if (!burst) {
        return;
    }
    // Added to the map and not to the bat, whose children are hidden along with it. It runs for
    // 0.5 + 0.2 = 0.7 s before addBat is called.
    map->addChild(burst, kBurstZOrder);
    burst->setPosition(hitPoint);
    burst->setScale(kBurstStartScale);
    auto self = retained(this);
    burst->runAction(Sequence::create(ScaleTo::create(kBurstGrowSeconds, kBurstEndScale),
                                      FadeOut::create(kBurstFadeSeconds),
                                      CallFunc::create([self, burst, hitPoint]() { self->addBat(burst, hitPoint); })));
}

namespace {

// Random bounds are whole numbers, the upper one left out.
float randomX(float low, float high) {
    return static_cast<float>(Global::randInt(static_cast<int>(low), static_cast<int>(high)));
}

}  // namespace

// The bat that was hit becomes the left one and keeps its hp; the others are new and start with
// full hp.
void N13Bat::addBat(Sprite* burst, const Vec2& hitPoint) {
    Global::setSrand();
    splitting = false;
    setStatus(STATUS_SPLIT);
    setVisible(true);
    const BatKind& kind = kKinds[type];
    // For a hit at x = 1000, type 0 restarts at 800 and flies to an x from 600 to 899, while its
    // twin starts at 1200 and flies to 1100 to 1399. Type 3 uses 700 and 1300, with a third bat
    // from 1000 to somewhere in 800 to 1199.
    setPosition(hitPoint - Vec2(kind.start, 0));
    const float x = randomX(hitPoint.x - kind.farX, hitPoint.x - kind.nearX);
    swoopTimer = 0;
    flyOutTo(Vec2(x, homePoint.y));
    addSplitBat(hitPoint + Vec2(kind.start, 0), hitPoint.x + kind.nearX, hitPoint.x + kind.farX);
    if (kind.splitsInThree) {
        addSplitBat(hitPoint, hitPoint.x - kMiddleReach, hitPoint.x + kMiddleReach);
    }
    // Has to come last: hitPoint refers to the copy inside the burst's own action, which can go
    // away with the burst.
    burst->removeFromParent();
}

// The bounds are map x values, low before high. Without a level, or if create fails, no bat is
// added.
void N13Bat::addSplitBat(const Vec2& start, float lowX, float highX) {
    MapLayer* layer = level();
    const Vec2 target(randomX(lowX, highX), homePoint.y);
    // The landing point becomes the new bat's home, so its later swoops climb back to the same
    // height as this bat's.
    N13Bat* bat = layer ? N13Bat::create(type, target) : nullptr;
    if (!bat) {
        return;
    }
    getParent()->addChild(bat, kBatZOrder);
    // Needed before flyOutTo, which takes both the direction and the flight time from the current
    // position.
    bat->setPosition(start);
    bat->addHpProgress();
    bat->setStatus(STATUS_SPLIT);
    layer->enemies.pushBack(bat);
    bat->flyOutTo(target);
}

void N13Bat::flyOutTo(const Vec2& target) {
    setDir(target.x < getPositionX() ? DIR_LEFT : DIR_RIGHT);
    // Longer flights take longer at the same 700 px a second: 350 px is half a second.
    const float seconds = getPosition().distance(target) / kSwoopSpeed;
    runAction(
        Sequence::create(MoveTo::create(seconds, target), CallFunc::create([this]() { setStatus(STATUS_HUNT); })));
}

void N13Bat::collision(Node* node) {
    auto* cat = dynamic_cast<Cat*>(node);
    if (!cat || splitting || status == STATUS_ABSORBED || status == STATUS_SUMMONED || status == STATUS_DEAD) {
        return;
    }
    applyContactRules(cat, true);
    // True means the bat has died, so the special bullets are not tried on it.
    if (takeBullets(cat)) {
        return;
    }
    takeSpecialBullets(cat);
}

// A bullet weaker than the bat does no harm but splits it; the walk goes on after a split.
bool N13Bat::takeBullets(Cat* cat) {
    for (size_t i = cat->normalBullets.size(); i-- > 0;) {
        // Handling one bullet may shorten the list by more than one, so the index is checked
        // against the size again.
        if (i >= cat->normalBullets.size()) {
            continue;
        }
        MagicBullet* bullet = cat->normalBullets.at(i);
        const Rect box = getBoundingBox();
        if (!bullet->getBoundingBox().intersectsRect(box)) {
            continue;
        }
        const Vec2 hitPoint = Global::posRectIntersects(box, bullet->getBoundingBox());
        hitRadian = bullet->getRadian();
        const int damage = bullet->getDamage();
        // With 70 hp, damage 69 splits the bat and 70 kills it.
        const bool splits = damage < hp;
        if (splits) {
            beatByNormalBulletEffect(hitPoint);
        } else {
            beatEffect(hitPoint, cat, hitRadian);
        }
        // Leaving the list and leaving the parent can each drop the last reference; this one keeps
        // the bullet alive through both calls.
        bullet->retain();
        cat->removeNormalBulletFromVector(bullet);
        bullet->removeFromParent();
        bullet->release();
        if (splits) {
            continue;
        }
        reduceHp(static_cast<float>(damage), kBarPosition);
        if (hp < 1) {
            return true;
        }
    }
    return false;
}

// A bolt that passes close by hurts the bat without bursting, and flies on.
bool N13Bat::takeSpecialBullets(Cat* cat) {
    for (size_t i = cat->specialBullets.size(); i-- > 0;) {
        if (i >= cat->specialBullets.size()) {
            continue;
        }
        MagicSpecialBullet* bullet = cat->specialBullets.at(i);
        const float distanceSquared = getPosition().distanceSquared(bullet->getPosition());
        if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STAR) {
            // A star does no damage here; it takes hold of the bat from up to 700 px, measured
            // from the bat's position at the bottom middle of its box.
            if (distanceSquared < kStarReachSquared) {
                captureBy(bullet);
            }
            continue;
        }
        if (bullet->getMagicBulletType() != MagicSpecialBullet::TYPE_LIGHTNING) {
            continue;
        }
        if (bullet->getBoundingBox().intersectsRect(getBoundingBox())) {
            if (takeBolt(cat, bullet)) {
                // Stops the walk, so later bolts are not applied.
                return true;
            }
        } else if (distanceSquared <= kBoltReachSquared) {
            reduceHp(static_cast<float>(bullet->getDamage()), kBarPosition);
            if (hp < 1) {
                return true;
            }
        }
    }
    return false;
}

// The position is the middle of the bottom edge: at x = 1000 the box spans 915 to 1085 and reaches
// 170 up.
Rect N13Bat::getBoundingBox() const { return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxSize, kBoxSize); }

Vec2 N13Bat::hpBarPosition() const { return kBarPosition; }

// Has the same sign as the scale setDir gives the bat, so on a bar that is its child the two
// mirrorings cancel.
float N13Bat::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

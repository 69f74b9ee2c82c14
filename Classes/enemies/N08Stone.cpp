/*
 * Runs a golem that sleeps until hits wake it, then stands, walks and attacks by timers until it
 * is beaten. move() handles only waiting, standing and walking; the other states advance through
 * the skeleton: setStatus() starts an animation with its successor queued, onAnimationEnd() writes
 * the status that fits the successor, and onEvent() brings slams and rollers at keyed moments. On
 * the teaching level the course is fixed: wake, one big attack, then a walk off the screen. The
 * queue in stir() and the statuses written at animation ends have to be changed together.
 */
#include "enemies/N08Stone.h"

#include <cmath>
#include <new>
#include <string>

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "enemies/N10Roller.h"
#include "enemies/Retained.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicBullet.h"
#include "hero/MagicCard.h"
#include "hero/MagicSpecialBullet.h"
#include "resources/AnimationCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kSkeleton = "npc/n08/n08";
const int kMaxHp = 2180;
const int kAttack = 200;
const int kGold = 50;

const Size kSleepSize(225, 440);
const float kBarRise = 30;
const float kAttackSeconds = 3.0f;
const float kWalkOffSpeed = 800;
const float kMixSeconds = 0.2f;
const float kStretchDelay = 0.5f;
const float kFadeSeconds = 1.0f;

const int kTeachingMap = 2;
const int kTeachingLevel = 1;
const int kWakeText = 42;
const int kWakeSpeaker = 2;
const int kWalkOffTip = 35;
// Recorded tips are stored as props from this id on.
const int kTipPropBase = 150;

const float kRollerSpacing = 150;
const int kRollerZOrder = 12;
const int kRollerTag = 23;

const char* const kSandFrame = "x0400.png";
const char* const kSandAnimation = "sand";
const float kSandReach = 300;
// The slam's reach in front of the golem, from its position.
const float kSlamLeftX = -330;
const float kSlamRightX = 250;
const Size kSlamSize(80, 80);
const float kStoneAimLift = 40;
const float kStoneSpeed = 2000;

const int kCardZOrder = 10;
const Vec2 kCardOffset(-50, 300);

const char* const kStand = "stand";
const char* const kWalk = "walk";
const char* const kSleep = "jingzhi";
const char* const kShiver = "xiumiandoudong1";
const char* const kWakeShiver = "xiumiandoudong2";
const char* const kStretch = "shenzhan";
const char* const kCrash = "pengzhuang";
const char* const kBigAttack = "dazhao";

// Each row blends one direction only, from the first animation to the second, so a new transition
// needs its own row, and another for the way back if it has one.
const char* const kMixes[][2] = {
    {kSleep, kShiver},      {kShiver, kSleep},    {kSleep, kWakeShiver}, {kWakeShiver, kStretch},
    {kStretch, kBigAttack}, {kStretch, kStand},   {kStand, kCrash},      {kCrash, kStand},
    {kStand, kBigAttack},   {kBigAttack, kStand}, {kStand, kWalk},       {kWalk, kStand},
    {kWalk, kBigAttack},    {kBigAttack, kWalk},  {kWalk, kCrash},       {kCrash, kWalk},
};

const char* const kSlamEvent = "s014";
const char* const kRollerEvent = "s015";
const char* const kStretchEvent = "s075";
const char* const kSlamSound = "sound/s014.mp3";
const char* const kRollerSound = "sound/s015.mp3";
const char* const kStretchSound = "sound/s075.mp3";

}  // namespace

N08Stone* N08Stone::create(const Vec2& leftPoint, const Vec2& rightPoint) {
    auto* golem = new (std::nothrow) N08Stone();
    if (golem && golem->init(leftPoint, rightPoint)) {
        golem->autorelease();
        return golem;
    }
    delete golem;
    return nullptr;
}

bool N08Stone::init(const Vec2& left, const Vec2& right) {
    if (!Sprite::init()) {
        return false;
    }
    leftPoint = left;
    rightPoint = right;
    skeleton = cachedSkeleton("N08Stone", kSkeleton);
    if (!skeleton) {
        return false;
    }
    addChild(skeleton);
    maxHp = kMaxHp;
    hp = kMaxHp;
    attack = kAttack;
    gold = kGold;
    for (const auto& mix : kMixes) {
        skeleton->setMix(mix[0], mix[1], kMixSeconds);
    }
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) { onEvent(event.name); });
    return true;
}

bool N08Stone::isTeachingLevel() const {
    const MapLayer* layer = level();
    return layer && layer->mapId == kTeachingMap && layer->levelId == kTeachingLevel;
}

void N08Stone::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

void N08Stone::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    // Clears what the last animation left on parts the next one does not move.
    if (value != STATUS_WAIT) {
        skeleton->setToSetupPose();
    }
    switch (value) {
        case STATUS_DIALOGUE:
        case STATUS_STAND:
            skeleton->setAnimation(0, kStand, true);
            break;
        case STATUS_SLEEP:
            skeleton->setAnimation(0, kSleep, true);
            break;
        case STATUS_STIR:
            stir();
            break;
        case STATUS_WALK:
            Global::setSrand();
            walkDuration = static_cast<float>(Global::randInt(3, 6));
            standDuration = static_cast<float>(Global::randInt(5, 10));
            skeleton->setAnimation(0, kWalk, true);
            break;
        case STATUS_CRASH:
            skeleton->setAnimation(0, kCrash, false);
            skeleton->addAnimation(0, kStand, true);
            break;
        case STATUS_BIG_ATTACK:
            skeleton->setAnimation(0, kBigAttack, false);
            skeleton->addAnimation(0, kStand, true);
            break;
        // The test for an unchanged status above keeps a second deadly hit from paying the gold
        // and starting the fade again.
        case STATUS_DEAD:
            die();
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

// The first hit only makes it shiver in its sleep; the second wakes it with a stretch.
void N08Stone::stir() {
    if (hitCount == 1) {
        skeleton->setAnimation(0, kShiver, false);
        skeleton->addAnimation(0, kSleep, true);
        return;
    }
    // The shiver loops because the stretch is set to start after 0.5 s, not at the shiver's end.
    // The animations added without a delay wait for the one before to finish.
    skeleton->setAnimation(0, kWakeShiver, true);
    skeleton->addAnimation(0, kStretch, false, kStretchDelay);
    if (isTeachingLevel()) {
        skeleton->addAnimation(0, kBigAttack, false);
        skeleton->addAnimation(0, kWalk, true);
    } else {
        skeleton->addAnimation(0, kStand, true);
    }
}

// The queued animations are already playing, so the states are written directly.
void N08Stone::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    const std::string& name = entry->getAnimationName();
    if (name == kShiver) {
        status = STATUS_SLEEP;
    } else if (name == kStretch) {
        stretched();
    } else if (name == kCrash) {
        status = STATUS_STAND;
    } else if (name == kBigAttack) {
        attacked();
    }
}

void N08Stone::stretched() {
    if (isTeachingLevel()) {
        status = STATUS_BIG_ATTACK;
    } else if (UserInfo::getInstance()->isTipOwn(kWakeText)) {
        status = STATUS_STAND;
    } else {
        // In dialogue neither move() nor collision() acts on the golem, so it neither fights nor
        // takes hits until its status is set anew. The stand animation is already running.
        speak(kWakeSpeaker, kWakeText);
        status = STATUS_DIALOGUE;
    }
}

void N08Stone::attacked() {
    if (!isTeachingLevel()) {
        status = STATUS_STAND;
        return;
    }
    // The status is written without setStatus(), which would restart the queued walk; walkOff()
    // needs no drawn duration, only the direction and speed.
    setDir(DIR_RIGHT);
    status = STATUS_WALK;
    speed = kWalkOffSpeed;
}

void N08Stone::onEvent(const std::string& name) {
    if (name == kSlamEvent) {
        Global::playEffect(kSlamSound);
        if (isTeachingLevel()) {
            fallMagicCard(Global::MAGIC_STONE);
        } else if (MapLayer* layer = level()) {
            layer->floorShake();
        }
        beatGround();
    } else if (name == kRollerEvent) {
        addRoller();
        Global::playEffect(kRollerSound);
    } else if (name == kStretchEvent) {
        Global::playEffect(kStretchSound);
    }
}

void N08Stone::move(float dt) {
    switch (status) {
        case STATUS_WAIT:
            wakeUp();
            break;
        case STATUS_STAND:
            stand(dt);
            break;
        case STATUS_WALK:
            if (isTeachingLevel()) {
                walkOff(dt);
            } else {
                walk(dt);
            }
            break;
        // Sleeping, stirring, speaking and attacking wait for a hit, an animation end or a new
        // status, so the stand and walk timers rest meanwhile.
        default:
            break;
    }
}

void N08Stone::wakeUp() {
    Node* map = getParent();
    // In a window 1000 wide the golem goes to sleep once its world x is 1450 or less: the sleeping
    // box is 225 wide, counted twice. There is no lower limit, so a golem left of the screen
    // qualifies too.
    const float reach = Director::getInstance()->getWinSize().width + 2 * kSleepSize.width;
    if (map && map->convertToWorldSpace(getPosition()).x <= reach) {
        setStatus(STATUS_SLEEP);
    }
}

// The two timers are independent and keep their values through attacks and walks. With a stand of
// 7 s, attacks can come after about 3 s and 6 s of standing; 1 s later it starts to walk with
// attackTime at 1, so the next attack is due 2 s into the next stand.
void N08Stone::stand(float dt) {
    attackTime += dt;
    if (attackTime >= kAttackSeconds) {
        Global::setSrand();
        const int attackKind = Global::randInt(0, 2);
        if (attackKind == 0) {
            setStatus(STATUS_BIG_ATTACK);
        } else if (attackKind == 1) {
            setStatus(STATUS_CRASH);
        }
        attackTime = 0;
        return;
    }
    standTime += dt;
    if (standTime >= standDuration) {
        setStatus(STATUS_WALK);
        standTime = 0;
    }
}

void N08Stone::walk(float dt) {
    walkTime += dt;
    if (walkTime >= walkDuration) {
        setStatus(STATUS_STAND);
        walkTime = 0;
        return;
    }
    // The bound is tested before the step, so the golem may pass it by up to one frame's step; the
    // frame that turns it does not move it.
    if (dir == DIR_RIGHT) {
        if (getPositionX() >= rightPoint.x) {
            setDir(DIR_LEFT);
        } else {
            setPositionX(getPositionX() + speed * dt);
        }
    } else if (getPositionX() <= leftPoint.x) {
        setDir(DIR_RIGHT);
    } else {
        setPositionX(getPositionX() - speed * dt);
    }
}

// Past the right edge of the screen the golem leaves the level for good, unpaid; the tip comes
// once it has gone.
void N08Stone::walkOff(float dt) {
    Node* map = getParent();
    MapLayer* layer = level();
    if (!map || !layer) {
        return;
    }
    const float edge = Director::getInstance()->getWinSize().width + getStandBoundingBox().size.width;
    if (map->convertToWorldSpace(getPosition()).x < edge) {
        setPositionX(getPositionX() + speed * dt);
        return;
    }
    Cat* cat = layer->getCat();
    // The level's list and the map may hold the last references. The retain keeps the golem alive
    // through both removals; after release() it may be gone, so the rest uses only locals and no
    // members.
    retain();
    layer->removeEnemyFromVector(this);
    removeFromParent();
    release();
    if (cat && cat->light && !UserInfo::getInstance()->isTipOwn(kWalkOffTip)) {
        cat->light->addTip(kWalkOffTip);
    }
}

void N08Stone::collision(Node* node) {
    Cat* cat = dynamic_cast<Cat*>(node);
    // Hits during a shiver are ignored and their bullets left alone, so a hit counts towards
    // waking only while the golem sleeps.
    if (!cat || status == STATUS_DEAD || status == STATUS_DIALOGUE || status == STATUS_STIR) {
        return;
    }
    if (status == STATUS_SLEEP) {
        sleepCollision(cat);
        return;
    }
    applyHitRules(cat, HitRules{StarAnswer::SHAKE, true});
}

// Asleep it takes no damage: each bullet or bolt only disturbs it. A touch hurts the hero
// without marking the golem as touched; breaking the shield does mark it.
void N08Stone::sleepCollision(Cat* cat) {
    const Rect box = getSleepBoundingBox();
    if (!isTeachingLevel()) {
        applyContactRules(cat, cat->getGuilder() != nullptr, box);
    }
    // Backwards, so that a removal does not shift bullets still to be visited; the size is read
    // again in case one hit shrinks the list by more than one.
    for (size_t i = cat->normalBullets.size(); i-- > 0;) {
        if (i >= cat->normalBullets.size()) {
            continue;
        }
        MagicBullet* bullet = cat->normalBullets.at(i);
        if (!bullet->getBoundingBox().intersectsRect(box)) {
            continue;
        }
        beatEffect(Global::posRectIntersects(box, bullet->getBoundingBox()), cat, bullet->getRadian());
        bullet->retain();
        cat->removeNormalBulletFromVector(bullet);
        bullet->removeFromParent();
        bullet->release();
        ++hitCount;
        // Two bullets in one frame: the first starts the shiver with hitCount 1, the second makes
        // it 2 but setStatus() returns, as the status is STATUS_STIR already. The golem sleeps
        // again, and the next hit, with 3, wakes it.
        setStatus(STATUS_STIR);
    }
    for (size_t i = cat->specialBullets.size(); i-- > 0;) {
        if (i >= cat->specialBullets.size()) {
            continue;
        }
        MagicSpecialBullet* bolt = cat->specialBullets.at(i);
        if (bolt->getMagicBulletType() != MagicSpecialBullet::TYPE_LIGHTNING ||
            !bolt->getBoundingBox().intersectsRect(box)) {
            continue;
        }
        beatEffect(Global::posRectIntersects(box, bolt->getBoundingBox()), cat, bolt->getRadian());
        Global::enemyBulletEffect(bolt);
        ++hitCount;
        setStatus(STATUS_STIR);
    }
}

void N08Stone::addRoller() {
    Node* map = getParent();
    MapLayer* layer = level();
    if (!map || !layer) {
        return;
    }
    // At x 1000 the rollers appear at 1150 and 850. Only the left one is given a direction; the
    // right one keeps the one it was created with.
    for (const float side : {1.0f, -1.0f}) {
        N10Roller* roller = N10Roller::create(0);
        if (!roller) {
            return;
        }
        map->addChild(roller, kRollerZOrder, kRollerTag);
        roller->setPosition(getPositionX() + side * kRollerSpacing, getPositionY());
        roller->addHpProgress();
        layer->enemies.pushBack(roller);
        if (side < 0) {
            roller->setDir(N10Roller::DIR_RIGHT);
        }
    }
}

Rect N08Stone::slamArea() const {
    // The offset gives the left edge of the area, which is why the two are not mirrored numbers:
    // from x 1000 the area spans 670 to 750 facing left and 1250 to 1330 facing right, 250 to 330
    // away on either side.
    const float left = getPositionX() + (dir == DIR_LEFT ? kSlamLeftX : kSlamRightX);
    return Rect(left, getPositionY(), kSlamSize.width, kSlamSize.height);
}

void N08Stone::beatGround() {
    Node* map = getParent();
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    if (!map || !cat) {
        return;
    }
    const float width = Director::getInstance()->getWinSize().width;
    const Rect area = slamArea();
    // Stones are struck towards this point above the area. With the golem at (1000, 200) facing
    // left, the area's middle is 710 and its top 280, so the aim is (710, 320), and a stone met at
    // (710, 240) flies straight up.
    const Vec2 aim(area.getMidX(), area.getMaxY() + kStoneAimLift);
    const Vector<MagicSpecialBullet*> bullets = cat->specialBullets;
    for (MagicSpecialBullet* stone : bullets) {
        if (stone->getMagicBulletType() != MagicSpecialBullet::TYPE_STONE ||
            !stone->getBoundingBox().intersectsRect(area)) {
            continue;
        }
        const Vec2 hit = Global::posRectIntersects(area, stone->getBoundingBox());
        const float angle = (aim - hit).getAngle();
        // Whatever the angle, the stone covers one window width: a width of 1000 takes 0.5 s at
        // speed 2000.
        auto* fly = MoveBy::create(width / kStoneSpeed, Vec2(width * std::cos(angle), width * std::sin(angle)));
        // The stone's flight may outlast the golem's stay on the map.
        auto golem = retained(this);
        stone->runAction(
            Sequence::create(fly, CallFunc::create([golem, stone]() { golem->removeCatSpecialBullet(stone); })));
    }
    Sprite* sand = Sprite::createWithSpriteFrameName(kSandFrame);
    Animation* animation = AnimationCache::getInstance()->getAnimation(kSandAnimation);
    if (!sand || !animation) {
        return;
    }
    const float ahead = dir == DIR_LEFT ? -1 : 1;
    if (dir == DIR_LEFT) {
        sand->setScaleX(-1);
    }
    sand->setPosition(getPositionX() + ahead * kSandReach, getPositionY() + sand->getContentSize().height / 2);
    map->addChild(sand);
    sand->runAction(
        Sequence::create(Animate::create(animation), CallFunc::create([sand]() { sand->removeFromParent(); })));
}

// The stone's own map finds the level, as the golem may have left it by now.
void N08Stone::removeCatSpecialBullet(Node* stone) {
    // The lists and the map may hold the last references. The parent has to be read before
    // removeFromParent(), as the level is found through it.
    stone->retain();
    if (auto* layer = MapLayer::ofMap(stone->getParent())) {
        layer->blocks.eraseObject(stone);
        if (Cat* cat = layer->getCat()) {
            if (auto* bullet = dynamic_cast<MagicSpecialBullet*>(stone)) {
                cat->removeSpecialBulletFromVector(bullet);
            }
        }
    }
    stone->removeFromParent();
    stone->release();
}

void N08Stone::fallMagicCard(Global::MAGIC_TYPE type) {
    Node* map = getParent();
    MagicCard* card = map ? MagicCard::create(type) : nullptr;
    if (!card) {
        return;
    }
    map->addChild(card, kCardZOrder);
    // The offset does not follow the golem's facing: the card starts 50 to the left and 300 above
    // it. It belongs to the map, so it outlasts the golem.
    card->setPosition(getPosition() + kCardOffset);
    card->fallToFloor();
}

void N08Stone::die() {
    // Stops the skeleton's clock, so no further slam or animation end comes during the fade to
    // overwrite STATUS_DEAD.
    skeleton->setTimeScale(0);
    runAction(Sequence::create(FadeOut::create(kFadeSeconds), CallFunc::create([this]() { dead(); })));
    catGainEnemyGold(gold);
}

// Beating the golem records its wake-up line, so a later golem fights without speaking.
void N08Stone::dead() {
    UserInfo* user = UserInfo::getInstance();
    if (!user->isTipOwn(kWakeText)) {
        // The tip counts as owned in memory at once; the database gets it as prop 150 + 42 = 192.
        // Without a database only the list in memory has it.
        user->ownedTips.push_back(kWakeText);
        if (MySqlite* database = MySqlite::getInstance()) {
            database->storeChange([database] { database->insertToProp(kTipPropBase + kWakeText); });
        }
    }
    // Has to come before removeFromParent(): without a parent no card is made.
    fallMagicCard(Global::MAGIC_LIGHTNING);
    retain();
    if (MapLayer* layer = level()) {
        layer->enemies.eraseObject(this);
    }
    removeFromParent();
    release();
}

Rect N08Stone::getStandBoundingBox() const { return boxInParent(skeletonBox()); }

// Keeps the skeleton's corner but not its size, which is fixed at 225 by 440 before the box is
// turned into the parent's space. getBoundingBox() returns the standing box in sleep too, so
// sleepCollision() has to ask for this one.
Rect N08Stone::getSleepBoundingBox() const { return boxInParent(Rect(skeletonBox().origin, kSleepSize)); }

Rect N08Stone::skeletonBox() const { return skeleton ? skeleton->getBoundingBox() : Rect(); }

Rect N08Stone::getBoundingBox() const { return getStandBoundingBox(); }

Vec2 N08Stone::hpBarPosition() const { return Vec2(0, getStandBoundingBox().size.height + kBarRise); }

float N08Stone::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

/*
 * Drives a boss from waiting through its introduction into battle, where it shoots, jumps back
 * towards the hero when it is too far off the screen, or summons. setStatus() starts the
 * animations, their events fire the shots, and onAnimationEnd() writes the status that follows. A
 * summoning runs through several callbacks: the door's end starts a timer, the timer opens
 * portals, the portals release enemies, and move() waits until the wave is gone before the boss
 * reappears. doorBusy and summonPending carry this sequence across the callbacks. The same door is
 * also the beaten boss's way out.
 */
#include "enemies/N19Boss.h"

#include <iterator>
#include <new>

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/JumpTo.h"
#include "actions/MoveBy.h"
#include "actions/Repeat.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "enemies/EnemyBullet.h"
#include "enemies/FireBullet.h"
#include "enemies/N07FlyDragon.h"
#include "enemies/N13Bat.h"
#include "enemies/N15Sorcerer.h"
#include "enemies/N16IceBird.h"
#include "enemies/Retained.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "resources/AnimationCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

struct BossKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    // Of its fire column and its gust.
    int shotDamage;
};

const BossKind kKinds[] = {
    {10000, 200, 100, "npc/n19/n19", 110},
    {4250, 200, 90, "npc/n1966/n1966", 85},
};

const Vec2 kFireOffset(-550, 390);
const float kFireRotation = 20;
// Of the column left when it has shrunk.
const float kFireEndPercentage = 50;

const char* const kStand = "stand";
const char* const kFire1 = "fire1";
const char* const kFire2 = "fire2";
const char* const kFire3Walk = "fire3walk";
const char* const kDoor1 = "door1";
const char* const kDoor2 = "door2";
const float kMixSeconds = 0.2f;
const char* const kMixes[][2] = {
    {kFire1, kStand}, {kFire2, kStand}, {kStand, kFire1},     {kStand, kFire2},
    {kStand, kDoor1}, {kDoor1, kDoor2}, {kStand, kFire3Walk}, {kFire3Walk, kFire1},
};

const char* const kFireEvent = "s009";
const char* const kWindEvent = "s016";
const char* const kSoundEvents[] = {"s012", "s020"};

const int kMap6 = 6;
const int kMap10 = 10;
const int kMap6Intro = 49;
const int kMap6Defeat = 50;
const int kMap10Intro = 55;
const int kMap10Defeat = 56;
const int kClosingTip = 58;
const int kIntroSpeaker = 4;
const int kDefeatSpeaker = 6;
const float kIntroReach = 1000;

const float kBarRise = 30;
const float kAttackSeconds = 2;
// Out of 20 draws: fire1 below the first bound, fire2 below the second, else a summon.
const int kAttackDraws = 20;
// Draws 0 to 5 give fire1, 6 to 12 fire2 and 13 to 19 a summon: 6, 7 and 7 chances out of 20.
const int kFire1Below = 6;
const int kFire2Below = 13;

// Only x is used, as a distance to the right of the hero; the landing height comes from
// kJumpBackY.
const Vec2 kJumpBackOffset(700, 0);
const float kJumpBackY = 200;
const float kJumpHeight = 500;
const int kJumps = 1;
// A jump back that would land inside the floor keeps the boss's height.
const float kFloorProbe = 1;

// Distance to the right of the hero, the upper bound left out: for a hero at 3000 the boss
// reappears between 4000 and 4499.
const int kTeleportLow = 1000;
const int kTeleportHigh = 1500;

const float kSummonDelay = 1.0f;
const float kRemoveDelay = 0.5f;
const float kLevelEndDelay = 0.8f;

const char* const kFireSound = "sound/s009.mp3";
const char* const kWindSound = "sound/s016.mp3";
const char* const kSummonSound = "sound/s062.mp3";

const char* const kWindFrame = "x1800.png";
const int kWindZOrder = 14;
const int kWindTag = 19;
const Vec2 kWindOffset(-200, -200);
const float kWindScale = 2.5f;
const int kWindRepeats = 10;
const float kWindSeconds = 3;
const float kWindReach = 2;

// A turret flower never dies, so it does not hold a wave open.
const int kTurretFlowerTag = 21;

}  // namespace

N19Boss* N19Boss::create(int type) {
    auto* boss = new (std::nothrow) N19Boss();
    if (boss && boss->init(type)) {
        boss->autorelease();
        return boss;
    }
    delete boss;
    return nullptr;
}

bool N19Boss::init(int type) {
    if (!Sprite::init()) {
        return false;
    }
    if (type < 0 || type >= static_cast<int>(std::size(kKinds))) {
        log("N19Boss: no boss of type %d", type);
        return false;
    }
    id = type;
    const BossKind& kind = kKinds[id];
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    skeleton = cachedSkeleton("N19Boss", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    hp = maxHp;
    addChild(skeleton);
    introDone = ownsIntro();
    for (const auto& mix : kMixes) {
        skeleton->setMix(mix[0], mix[1], kMixSeconds);
    }
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) { onEvent(event.name); });
    return true;
}

// Gives map 10's text on every map but 6, so callers check for the two maps first.
int N19Boss::introText() const { return UserInfo::getInstance()->getPlayMapId() == kMap6 ? kMap6Intro : kMap10Intro; }

// Only maps 6 and 10 have its lines: elsewhere its intro is never read.
bool N19Boss::ownsIntro() const {
    UserInfo* user = UserInfo::getInstance();
    const int mapId = user->getPlayMapId();
    return (mapId == kMap6 || mapId == kMap10) && user->isTipOwn(introText());
}

void N19Boss::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

void N19Boss::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    // Clears what the last animation left on bones the next one does not move.
    skeleton->setToSetupPose();
    switch (value) {
        case STATUS_INTRO:
        case STATUS_BATTLE:
            skeleton->setAnimation(0, kStand, true);
            break;
        case STATUS_JUMP_BACK:
            // The three play in turn and onAnimationEnd() follows them: the walk's end makes the
            // status FIRE1 and turns the boss left, and fire1's end makes it BATTLE while stand
            // loops.
            skeleton->setAnimation(0, kFire3Walk, false);
            skeleton->addAnimation(0, kFire1, false);
            skeleton->addAnimation(0, kStand, true);
            break;
        case STATUS_SUMMON:
            // From here until the end of door2 collision() ignores the hero, through the wait for
            // the wave as well.
            doorBusy = true;
            // Holds move() back until the first portal has done its work. Without it the wave,
            // still empty, could count as gone on the next frame, and the boss would teleport
            // before an enemy had come.
            summonPending = true;
            skeleton->setAnimation(0, kDoor1, false);
            break;
        case STATUS_TELEPORT:
            teleport();
            break;
        case STATUS_FIRE1:
            skeleton->setAnimation(0, kFire1, false);
            skeleton->addAnimation(0, kStand, true);
            break;
        case STATUS_FIRE2:
            skeleton->setAnimation(0, kFire2, false);
            skeleton->addAnimation(0, kStand, true);
            break;
        case STATUS_BEATEN:
            // Queued behind the running animation; if beaten() goes on to dead(), the door started
            // there replaces it.
            skeleton->addAnimation(0, kStand, true);
            beaten();
            break;
        case STATUS_WAIT:
            break;
    }
    // Stored last, so it overrides whatever onAnimationEnd() may have written while an animation
    // was being replaced above.
    status = value;
}

void N19Boss::teleport() {
    MapLayer* layer = level();
    // Without a hero the boss keeps its place, yet the door below still has to play, because its
    // end is what clears doorBusy and brings the battle back.
    if (Cat* cat = layer ? layer->getCat() : nullptr) {
        Global::setSrand();
        setPositionX(cat->getPositionX() + static_cast<float>(Global::randInt(kTeleportLow, kTeleportHigh)));
    }
    skeleton->setAnimation(0, kDoor2, false);
    skeleton->addAnimation(0, kStand, true);
}

void N19Boss::beaten() {
    catGainEnemyGold(gold);
    const int mapId = UserInfo::getInstance()->getPlayMapId();
    if (mapId != kMap6 && mapId != kMap10) {
        return;
    }
    // With the introduction's tip owned the boss goes at once; otherwise it first says the defeat
    // line of this map.
    if (ownsIntro()) {
        dead();
    } else {
        speak(kDefeatSpeaker, mapId == kMap6 ? kMap6Defeat : kMap10Defeat);
    }
}

// Leaves by the same animation that opens a summoning; endDoor() tells the two apart by the BEATEN
// status, which setStatus() has stored by the time this door ends.
void N19Boss::dead() { skeleton->setAnimation(0, kDoor1, false); }

void N19Boss::move(float dt) {
    switch (status) {
        case STATUS_WAIT:
            wakeUp();
            break;
        case STATUS_INTRO:
            introduce();
            break;
        case STATUS_BATTLE:
            fight(dt);
            break;
        case STATUS_SUMMON:
            if (!summonPending && isWaveGone()) {
                setStatus(STATUS_TELEPORT);
            }
            break;
        case STATUS_JUMP_BACK:
        case STATUS_TELEPORT:
        case STATUS_FIRE1:
        case STATUS_FIRE2:
        case STATUS_BEATEN:
            break;
    }
}

// Woken straight into battle, which hands over to the intro while the intro is owed.
void N19Boss::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_BATTLE);
    }
}

// The line halts the level until the player closes it; one bubble is enough.
void N19Boss::introduce() {
    const int mapId = UserInfo::getInstance()->getPlayMapId();
    if ((mapId == kMap6 || mapId == kMap10) && !isSpeaking()) {
        introduceWithin(kIntroReach, kIntroSpeaker, introText());
    }
}

void N19Boss::fight(float dt) {
    if (!introDone) {
        setStatus(STATUS_INTRO);
        // Set before the line is spoken, so the next time in battle goes past this step instead of
        // back to the introduction.
        introDone = true;
        return;
    }
    const Node* map = getParent();
    const float width = skeleton->getBoundingBox().size.width;
    const float screenX = map ? map->convertToWorldSpace(getPosition()).x : 0;
    // With a window 1000 wide and a body 400 wide, the boss jumps once it is at 1400 or beyond, or
    // at -800 or less. Neither jump adds to battleTime or resets it, so the attack timer goes on
    // from where it stood.
    if (screenX >= Director::getInstance()->getWinSize().width + width) {
        jumpBack(DIR_LEFT);
        return;
    }
    if (screenX <= -2 * width) {
        jumpBack(DIR_RIGHT);
        return;
    }
    battleTime += dt;
    if (battleTime >= kAttackSeconds) {
        chooseAttack();
    }
}

void N19Boss::chooseAttack() {
    Global::setSrand();
    const int draw = Global::randInt(0, kAttackDraws);
    battleTime = 0;
    if (draw < kFire1Below) {
        setStatus(STATUS_FIRE1);
    } else if (draw < kFire2Below) {
        setStatus(STATUS_FIRE2);
    } else {
        setStatus(STATUS_SUMMON);
    }
}

// The jump lasts as long as the walk it plays.
void N19Boss::jumpBack(DIR facing) {
    setDir(facing);
    // Must come before the entry is read: it makes fire3walk the current animation, whose duration
    // then times the jump.
    setStatus(STATUS_JUMP_BACK);
    TrackEntry* entry = skeleton->getCurrent(0);
    const float seconds = entry ? entry->getDuration() : 0;
    runAction(JumpTo::create(seconds, jumpBackTarget(), kJumpHeight, kJumps));
}

Vec2 N19Boss::jumpBackTarget() const {
    MapLayer* layer = level();
    const Cat* cat = layer ? layer->getCat() : nullptr;
    const float x = (cat ? cat->getPositionX() : getPositionX()) + kJumpBackOffset.x;
    const Vec2 target(x, kJumpBackY);
    const TileMap* map = layer ? layer->getMap() : nullptr;
    const std::string& floor = UserInfo::getInstance()->getPlayFloor();
    // A gid of 0 means no tile. For a hero at 2000 the tile at (2700, 201) is looked up, one above
    // the landing height.
    if (map && Global::convertPosToGid(map, floor, target + Vec2(0, kFloorProbe)) != 0) {
        return Vec2(x, getPositionY());
    }
    return target;
}

bool N19Boss::isWaveGone() const {
    const MapLayer* layer = level();
    if (!layer) {
        return true;
    }
    // Counts the level's other enemies too, not just the summoned ones. The one still allowed
    // leaves room for the boss itself: with the boss, three summoned enemies and a turret flower
    // the count is 4, and the wave is gone when it falls to 1.
    int holding = 0;
    for (const Enemy* enemy : layer->enemies) {
        holding += enemy->getTag() != kTurretFlowerTag ? 1 : 0;
    }
    return holding <= 1;
}

// A beaten boss keeps its status whatever animation ends under it: its departure waits for
// the end of its door alone.
void N19Boss::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    const std::string& name = entry->getAnimationName();
    if ((name == kFire1 || name == kFire2) && status != STATUS_BEATEN) {
        // Written directly: setStatus() would reset the pose and restart stand, which is already
        // queued.
        status = STATUS_BATTLE;
    } else if (name == kFire3Walk) {
        if (status != STATUS_BEATEN) {
            status = STATUS_FIRE1;
        }
        // A jump from beyond the left edge faces right on the way. It lands 700 to the right of
        // the hero, so the boss has to turn before fire1 plays.
        if (dir == DIR_RIGHT) {
            setDir(DIR_LEFT);
        }
    } else if (name == kDoor1) {
        endDoor();
    } else if (name == kDoor2) {
        // collision() lets contact through again from here.
        doorBusy = false;
        status = STATUS_BATTLE;
    }
}

void N19Boss::endDoor() {
    if (status != STATUS_BEATEN) {
        scheduleOnce(&N19Boss::addEnemy, kSummonDelay);
        return;
    }
    UserInfo* user = UserInfo::getInstance();
    if (user->getPlayMapId() == kMap6) {
        leaveLevel();
        return;
    }
    if (user->getPlayMapId() != kMap10) {
        return;
    }
    // On map 10 the tip decides the ending: if it is owned, sendDataToDB() follows after 0.8 s; if
    // not, the closing tip is added and the boss leaves the level 0.5 s later.
    if (user->isTipOwn(kMap10Intro)) {
        scheduleOnce(&N19Boss::sendDataToDB, kLevelEndDelay);
        return;
    }
    MapLayer* layer = level();
    if (Cat* cat = layer ? layer->getCat() : nullptr) {
        if (cat->light) {
            cat->light->addTip(kClosingTip);
        }
    }
    scheduleOnce(&N19Boss::remove, kRemoveDelay);
}

void N19Boss::onEvent(const std::string& name) {
    if (name == kFireEvent) {
        addFire();
    } else if (name == kWindEvent) {
        fanning();
    } else {
        for (const char* sound : kSoundEvents) {
            if (name == sound) {
                Global::playEffect(("sound/" + name + ".mp3").c_str());
            }
        }
    }
}

void N19Boss::addFire() {
    FireBullet::breathe(
        this, FireBullet::Breath{kFireSound, kFireOffset, kFireRotation, kFireEndPercentage, kKinds[id].shotDamage});
}

void N19Boss::fanning() {
    Global::playEffect(kWindSound);
    MapLayer* layer = level();
    EnemyBullet* wind = layer ? EnemyBullet::create(kWindFrame) : nullptr;
    if (!wind) {
        return;
    }
    getParent()->addChild(wind, kWindZOrder, kWindTag);
    wind->setPosition(getPosition() + Vec2(kWindOffset.x, getBoundingBox().size.height / 2 + kWindOffset.y));
    layer->enemyBullets.pushBack(wind);
    wind->setScale(kWindScale);
    wind->setEnemyBulletDamage(kKinds[id].shotDamage);
    const float reach = kWindReach * Director::getInstance()->getWinSize().width;
    auto* flight = MoveBy::create(kWindSeconds, Vec2(-reach, 0));
    Animation* animation = AnimationCache::getInstance()->getAnimation(ANIM_N18_WIND);
    // Without the frames the gust still flies two window widths to the left in 3 s, only
    // unanimated; with them the picture repeats alongside the flight and not before it.
    if (animation) {
        wind->runAction(Spawn::create(Repeat::create(Animate::create(animation), kWindRepeats), flight));
    } else {
        wind->runAction(flight);
    }
}

namespace {

struct SummonKind {
    // The portal's x beyond the hero's, the upper bound left out.
    int nearX;
    int farX;
    // The portal's height on map 6 and on map 10, unless a kind draws it on either map from
    // lowY to below highY.
    float map6Y;
    float map10Y;
    int lowY;
    int highY;
};

// Fly dragon, bat, sorcerer, ice bird.
const SummonKind kSummons[] = {
    {500, 1200, 441, 241, 0, 0},
    {700, 1400, 0, 0, 900, 1350},
    {500, 1200, 400, 200, 0, 0},
    {200, 1000, 1350, 1350, 0, 0},
};
// The upper bound is left out, so a wave has 6 or 7 portals.
const int kPortalsLow = 6;
const int kPortalsHigh = 8;
const char* const kPortalFrame = "n137700.png";
const int kPortalZOrder = 14;
const float kPortalStartScale = 0.5f;
const float kPortalEndScale = 2;
const float kPortalGrowSeconds = 0.3f;
const float kPortalFadeSeconds = 0.2f;

const int kFlyDragonTypes = 4;
const float kFlyDragonPatrol = 250;
const int kBatTypes = 4;
const int kSorcererTypes = 2;
const float kIceBirdReach = 2000;
const int kSummonedZOrder = 12;
const int kSummonedTag = 23;

Vec2 portalPoint(const SummonKind& kind, float heroX) {
    const int x = static_cast<int>(heroX + static_cast<float>(Global::randInt(kind.nearX, kind.farX)));
    // A bat's portal is drawn from 900 to 1349 on either map, while a fly dragon's gets 441 on map
    // 6 and 241 otherwise.
    if (kind.highY > kind.lowY) {
        return Vec2(static_cast<float>(x), static_cast<float>(Global::randInt(kind.lowY, kind.highY)));
    }
    const bool map6 = UserInfo::getInstance()->getPlayMapId() == kMap6;
    return Vec2(static_cast<float>(x), map6 ? kind.map6Y : kind.map10Y);
}

float truncated(float x) { return static_cast<float>(static_cast<int>(x)); }

// The cases follow the rows of kSummons, so a new or moved row needs its case changed as well. The
// caller sets the position of the result and must expect null.
Enemy* summoned(int kind, const Vec2& point) {
    switch (kind) {
        case 0:
            // A portal at 1500 gives the bounds 1250 and 1750.
            return N07FlyDragon::create(Global::randInt(0, kFlyDragonTypes), truncated(point.x - kFlyDragonPatrol),
                                        truncated(point.x + kFlyDragonPatrol));
        case 1:
            return N13Bat::create(Global::randInt(0, kBatTypes), point);
        case 2:
            return N15Sorcerer::create(Global::randInt(0, kSorcererTypes));
        case 3:
            return N16IceBird::create(0, point.x - kIceBirdReach, point.x);
        default:
            return nullptr;
    }
}

}  // namespace

// The portals are actions of the map's sprites: each holds the boss until its enemy is out.
// Beaten while its summoning door was still opening, the boss leaves instead: the door it
// leaves by cut the summoning one short, and that end still scheduled the wave.
void N19Boss::addEnemy(float) {
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    if (!cat || status == STATUS_BEATEN) {
        return;
    }
    Global::playEffect(kSummonSound);
    Global::setSrand();
    const int portals = Global::randInt(kPortalsLow, kPortalsHigh);
    auto self = retained(this);
    for (int i = 0; i < portals; ++i) {
        // Without its picture a portal still opens, unseen: the boss waits for its wave.
        Sprite* portal = Sprite::createWithSpriteFrameName(kPortalFrame);
        if (!portal) {
            portal = Sprite::create();
        }
        if (!portal) {
            continue;
        }
        getParent()->addChild(portal, kPortalZOrder);
        portal->setScale(kPortalStartScale);
        const int kind = Global::randInt(0, static_cast<int>(std::size(kSummons)));
        const Vec2 point = portalPoint(kSummons[kind], cat->getPositionX());
        portal->setPosition(point);
        // The enemy comes out 0.5 s after the portal appears: 0.3 s of growing to four times the
        // first scale, then 0.2 s of fading.
        portal->runAction(Sequence::create(
            ScaleTo::create(kPortalGrowSeconds, kPortalEndScale), FadeOut::create(kPortalFadeSeconds),
            CallFunc::create([self, portal, point, kind]() { self->addEnemyCallback(portal, point, kind); })));
    }
}

// A kind that cannot be made still closes its portal and lets the boss wait for the rest.
void N19Boss::addEnemyCallback(Node* portal, const Vec2& point, int kind) {
    MapLayer* layer = level();
    Enemy* enemy = layer ? summoned(kind, point) : nullptr;
    if (enemy) {
        getParent()->addChild(enemy, kSummonedZOrder, kSummonedTag);
        enemy->addHpProgress();
        layer->enemies.pushBack(enemy);
        enemy->setPosition(point);
    }
    // The first portal to finish lifts the hold, and from then on isWaveGone() decides. The others
    // take the same 0.5 s, so they finish along with it.
    summonPending = false;
    // Comes last because it may release the action that owns this callback's point and its hold on
    // the boss.
    portal->removeFromParent();
}

void N19Boss::remove(float) { leaveLevel(); }

void N19Boss::collision(Node* node) {
    auto* cat = dynamic_cast<Cat*>(node);
    if (!cat || doorBusy || status == STATUS_INTRO || status == STATUS_BEATEN) {
        return;
    }
    applyHitRules(cat, HitRules{StarAnswer::SHAKE, true});
}

// Measured from the middle of its body, not its feet.
Vec2 N19Boss::starReachCentre() const {
    return Vec2(getPositionX(), getPositionY() + skeleton->getBoundingBox().size.height / 2);
}

Rect N19Boss::getBoundingBox() const { return boxInParent(skeleton ? skeleton->getBoundingBox() : Rect()); }

Vec2 N19Boss::hpBarPosition() const {
    // In the boss's own space, unlike getBoundingBox(), which converts to the parent's.
    const Rect box = skeleton->getBoundingBox();
    return Vec2(box.getMidX(), box.getMaxY() + kBarRise);
}

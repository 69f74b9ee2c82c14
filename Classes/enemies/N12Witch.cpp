#include "enemies/N12Witch.h"

#include <iterator>
#include <new>

#include "actions/CallFunc.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "enemies/EnemyBullet.h"
#include "enemies/N13Bat.h"
#include "enemies/N14Dog.h"
#include "hero/Cat.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct WitchKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    int dogKind;
    int batKind;
    int shotDamage;
};

const WitchKind kKinds[] = {
    {2060, 200, 60, "npc/n12/n12", 0, 0, 60},
    {5160, 200, 75, "npc/n1266/n1266", 1, 3, 70},
};

// Her lines on the maps of her world; owning the introduction means the first fight is over.
struct WitchLines {
    int mapId;
    int intro;
    int defeat;
};

const WitchLines kLines[] = {{3, 43, 44}, {8, 51, 52}};

const WitchLines* linesOfPlayedMap() {
    const int mapId = UserInfo::getInstance()->getPlayMapId();
    for (const WitchLines& lines : kLines) {
        if (lines.mapId == mapId) {
            return &lines;
        }
    }
    return nullptr;
}

const float kBoxHalfWidth = 127;
const float kBoxWidth = 255;
const float kBoxHeight = 425;
const Vec2 kBarPosition(0, 450);
const int kSpeaker = 3;
const float kIntroReach = 1000;
const float kAttackSeconds = 5;
const float kFadeSeconds = 1;
const float kMixSeconds = 0.2f;

const char* const kStand = "stand";
const char* const kWalk = "walk";
const char* const kSummon = "fire1";
const char* const kVolley = "fire2";
const char* const kSummonEvent = "s066";
const char* const kVolleyEvent = "s065";
const char* const kSummonSound = "sound/s066.mp3";
const char* const kVolleySound = "sound/s065.mp3";

const int kSummonedDogs = 2;
const int kSummonedBats = 2;
const int kSummonTag = 23;
const int kSummonZOrder = 12;
const float kSummonFadeSeconds = 0.7f;
const int kDogReach = 200;
const float kDogY = 401;
const int kBatNear = 500;
const int kBatFar = 1100;
const int kBatLow = 800;
const int kBatHigh = 1350;

const char* const kShotFrame = "n1200.png";
const int kShotTag = 12;
const int kShotZOrder = 14;
const float kShotScale = 1.5f;
const int kVolleyShots = 3;
const float kVolleySeconds = 1;
// The first shot drops this far left of her, each later one a shot's width and this gap
// further.
const float kShotLead = 250;
const float kShotGap = 90;
const float kShotFallSeconds = 0.6f;
const float kShotLandY = 450;
// The shots fall slanting 25 degrees to the left: tan 25 degrees.
const float kShotSlant = 0.4663077f;

}  // namespace

N12Witch* N12Witch::create(int type, const Vec2& leftEnd, const Vec2& rightEnd) {
    auto* witch = new (std::nothrow) N12Witch();
    if (witch && witch->init(type, leftEnd, rightEnd)) {
        witch->autorelease();
        return witch;
    }
    delete witch;
    return nullptr;
}

bool N12Witch::init(int kind, const Vec2& leftEnd, const Vec2& rightEnd) {
    if (!Sprite::init()) {
        return false;
    }
    if (kind < 0 || kind >= static_cast<int>(std::size(kKinds))) {
        log("N12Witch: no witch of type %d", kind);
        return false;
    }
    type = kind;
    leftPoint = leftEnd;
    rightPoint = rightEnd;
    const WitchKind& stats = kKinds[type];
    skeleton = cachedSkeleton("N12Witch", stats.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = stats.maxHp;
    attack = stats.attack;
    gold = stats.gold;
    addChild(skeleton);
    hp = maxHp;
    const WitchLines* lines = linesOfPlayedMap();
    introDone = lines && UserInfo::getInstance()->isTipOwn(lines->intro);
    for (const char* other : {kWalk, kSummon, kVolley}) {
        skeleton->setMix(kStand, other, kMixSeconds);
        skeleton->setMix(other, kStand, kMixSeconds);
    }
    for (const char* attack : {kSummon, kVolley}) {
        skeleton->setMix(kWalk, attack, kMixSeconds);
        skeleton->setMix(attack, kWalk, kMixSeconds);
    }
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) { onEvent(event.name); });
    return true;
}

void N12Witch::setStatus(int value) {
    if (value == status || value < STATUS_WAIT || value > STATUS_BEATEN) {
        return;
    }
    switch (value) {
        case STATUS_INTRO:
        case STATUS_IDLE:
            standLooping();
            break;
        case STATUS_WALK:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kWalk, true);
            break;
        case STATUS_SUMMON:
            playOnce(kSummon);
            break;
        case STATUS_VOLLEY:
            playOnce(kVolley);
            break;
        case STATUS_BEATEN:
            beBeaten();
            break;
    }
    status = static_cast<STATUS>(value);
}

void N12Witch::standLooping() {
    skeleton->setToSetupPose();
    skeleton->setAnimation(0, kStand, true);
}

void N12Witch::playOnce(const char* animation) {
    skeleton->setToSetupPose();
    skeleton->setAnimation(0, animation, false);
    skeleton->addAnimation(0, kStand, true);
}

// Once her lines are owned she leaves at once; a first defeat waits for its line to close.
void N12Witch::beBeaten() {
    skeleton->setToSetupPose();
    skeleton->addAnimation(0, kStand, true);
    catGainEnemyGold(gold);
    const WitchLines* lines = linesOfPlayedMap();
    if (!lines) {
        return;
    }
    if (UserInfo::getInstance()->isTipOwn(lines->intro)) {
        dead();
    } else {
        speak(kSpeaker, lines->defeat);
    }
}

void N12Witch::becomeDead() { setStatus(STATUS_BEATEN); }

void N12Witch::dead() {
    runAction(Sequence::create(FadeOut::create(kFadeSeconds), CallFunc::create([this]() { leaveLevel(); })));
}

// The standing loop queued behind an attack is already playing when it ends. A witch beaten
// meanwhile stays beaten.
void N12Witch::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (entry && entry->getAnimationName() == kSummon && status == STATUS_SUMMON) {
        status = STATUS_IDLE;
    }
}

void N12Witch::onEvent(const std::string& name) {
    if (name == kSummonEvent) {
        Global::playEffect(kSummonSound);
        fire1();
    } else if (name == kVolleyEvent) {
        Global::playEffect(kVolleySound);
        startVolley();
    }
}

void N12Witch::move(float dt) {
    switch (status) {
        case STATUS_WAIT:
            wakeUp();
            break;
        case STATUS_INTRO:
            introduce();
            break;
        case STATUS_IDLE:
            idle(dt);
            break;
        case STATUS_WALK:
            walk(dt);
            break;
        case STATUS_SUMMON:
        case STATUS_VOLLEY:
        case STATUS_BEATEN:
            break;
    }
}

void N12Witch::wakeUp() {
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_IDLE);
    }
}

// The bubble stops the level while it is open and its closing sets her fighting, so she says
// it once. Away from her world she has no line and waits here for good.
void N12Witch::introduce() {
    if (const WitchLines* lines = linesOfPlayedMap()) {
        introduceWithin(kIntroReach, kSpeaker, lines->intro);
    }
}

// An attack starts when due; only a frame without one counts toward the next walk.
void N12Witch::idle(float dt) {
    if (!introDone) {
        setStatus(STATUS_INTRO);
        introDone = true;
        return;
    }
    attackTimer += dt;
    if (attackTimer >= kAttackSeconds) {
        Global::setSrand();
        setStatus(Global::randInt(0, 2) == 0 ? STATUS_SUMMON : STATUS_VOLLEY);
        attackTimer = 0;
        return;
    }
    idleTimer += dt;
    if (idleTimer >= idleTime) {
        setStatus(STATUS_WALK);
        idleTimer = 0;
    }
}

void N12Witch::walk(float dt) {
    walkTimer += dt;
    if (walkTimer >= walkTime) {
        setStatus(STATUS_IDLE);
        walkTimer = 0;
        return;
    }
    step(walkSpeed * dt);
}

// At an end she turns on the spot and keeps the new way for her next walk.
void N12Witch::step(float distance) {
    if (dir == DIR_LEFT) {
        if (getPositionX() <= leftPoint.x) {
            setDir(DIR_RIGHT);
        } else {
            setPositionX(getPositionX() - distance);
        }
        return;
    }
    if (getPositionX() >= rightPoint.x) {
        setDir(DIR_LEFT);
    } else {
        setPositionX(getPositionX() + distance);
    }
}

void N12Witch::fire1() {
    if (!getParent()) {
        return;
    }
    Global::setSrand();
    for (int i = 0; i < kSummonedDogs; ++i) {
        addDog();
    }
    for (int i = 0; i < kSummonedBats; ++i) {
        addBat();
    }
}

// Each dog stands within reach of her on either side, at one height whatever the floor.
void N12Witch::addDog() {
    const int x = static_cast<int>(getPositionX() - static_cast<float>(Global::randInt(-kDogReach, kDogReach)));
    summon(N14Dog::create(kKinds[type].dogKind), Vec2(static_cast<float>(x), kDogY), N14Dog::STATUS_SUMMONED,
           N14Dog::STATUS_RUN);
}

void N12Witch::addBat() {
    const int x = static_cast<int>(getPositionX() - static_cast<float>(Global::randInt(kBatNear, kBatFar)));
    const Vec2 at(static_cast<float>(x), static_cast<float>(Global::randInt(kBatLow, kBatHigh)));
    summon(N13Bat::create(kKinds[type].batKind, at), at, N13Bat::STATUS_SUMMONED, N13Bat::STATUS_HUNT);
}

// A summoned enemy carries the boss tag, so the level is not won while it lives; it is out of
// reach and still until it has faded in.
template <class Kind>
void N12Witch::summon(Kind* summoned, const Vec2& at, typename Kind::STATUS fading, typename Kind::STATUS active) {
    if (!summoned) {
        return;
    }
    getParent()->addChild(summoned, kSummonZOrder, kSummonTag);
    summoned->addHpProgress();
    if (MapLayer* layer = level()) {
        layer->addEnemyToVector(summoned);
    }
    summoned->setPosition(at);
    summoned->setOpacity(0);
    summoned->setStatus(fading);
    summoned->runAction(Sequence::create(FadeIn::create(kSummonFadeSeconds),
                                         CallFunc::create([summoned, active]() { summoned->setStatus(active); })));
}

// A timer on her own node: the volley goes on while she is still on the map, beaten or not.
void N12Witch::startVolley() { schedule(&N12Witch::fire2, kVolleySeconds, kVolleyShots - 1, kVolleySeconds); }

// The shots of a volley start side by side to her left, the later ones further left, at the
// top of the window, and land at one height.
void N12Witch::fire2(float) {
    const int k = shotCount;
    MapLayer* layer = level();
    EnemyBullet* shot = layer ? EnemyBullet::create(kShotFrame) : nullptr;
    if (shot) {
        getParent()->addChild(shot, kShotZOrder, kShotTag);
        layer->enemyBullets.pushBack(shot);
        shot->setScaleX(-kShotScale);
        shot->setScaleY(kShotScale);
        shot->setEnemyBulletDamage(kKinds[type].shotDamage);
        const Size size = shot->getContentSize();
        const float x0 = getPositionX() - kShotLead - size.width / 2 * static_cast<float>(2 * k + 1) -
                         kShotGap * static_cast<float>(k);
        const float y0 = Director::getInstance()->getWinSize().height - size.height;
        shot->setPosition(x0, y0);
        shot->runAction(Sequence::create(MoveBy::create(kShotFallSeconds, Vec2(-kShotSlant * y0, -(y0 - kShotLandY))),
                                         CallFunc::create([shot]() { Global::enemyBulletEffect(shot); })));
    }
    if (++shotCount == kVolleyShots) {
        shotCount = 0;
        if (status == STATUS_VOLLEY) {
            status = STATUS_IDLE;
        }
    }
}

void N12Witch::collision(Node* node) {
    if (status == STATUS_INTRO || status == STATUS_BEATEN) {
        return;
    }
    applyHitRules(dynamic_cast<Cat*>(node), HitRules{StarAnswer::SHAKE, true});
}

Rect N12Witch::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

Vec2 N12Witch::hpBarPosition() const { return kBarPosition; }

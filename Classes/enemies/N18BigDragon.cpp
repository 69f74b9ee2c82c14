/*
 * Runs a boss fight as a small state machine: move() takes the elapsed time and either tests for
 * the hero's approach or counts up to a random choice, and setStatus() turns the choice into
 * animations. Shots come not from the states themselves but from named events inside the
 * animations, which onEvent() maps to a fire column, a gust or a fireball. One-shot attacks finish
 * through onAnimationEnd(), which puts the status back to ground or hover so that the timers run
 * again. Being beaten pays the gold and leads, with or without a speech, to a flight away whose
 * end schedules the removal.
 */
#include "enemies/N18BigDragon.h"

#include <cmath>
#include <iterator>
#include <new>

#include "actions/Animate.h"
#include "actions/MoveBy.h"
#include "actions/Repeat.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "enemies/EnemyBullet.h"
#include "enemies/FireBullet.h"
#include "hero/Cat.h"
#include "resources/AnimationCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

// Indexed by the type given to create(). The fire column and the gust take their damage from here,
// while a fireball does kBallDamage for either type.
struct DragonType {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    int fireDamage;
    int windDamage;
};

const DragonType kTypes[] = {
    {3050, 200, 80, "npc/n18/n18", 80, 75},
    {5250, 200, 80, "npc/n1866/n1866", 90, 80},
};

// The maps where the dragon speaks, with its lines; the lines become owned tips once the
// defeat line has been read.
struct DragonLines {
    int mapId;
    int intro;
    int defeat;
};

const DragonLines kLines[] = {{4, 45, 46}, {9, 53, 54}};
const int kSpeaker = 4;
const float kIntroReach = 1000;

// A draw below a row's bound picks its status.
struct Choice {
    int below;
    N18BigDragon::STATUS status;
};

// The 33 draws split into 4 for the climb, 7 for the hover, 10 for standfire and 2 + 10 for
// standfire2. The ground itself is not listed, because setStatus() ignores a change to the current
// status.
const Choice kGroundChoices[] = {
    {4, N18BigDragon::STATUS_FLY_UP},     {11, N18BigDragon::STATUS_HOVER},      {13, N18BigDragon::STATUS_STANDFIRE2},
    {23, N18BigDragon::STATUS_STANDFIRE}, {33, N18BigDragon::STATUS_STANDFIRE2},
};
// Of 20 draws, 5 climb, 6 throw fireballs and 9 land.
const Choice kHoverChoices[] = {
    {5, N18BigDragon::STATUS_FLY_UP}, {11, N18BigDragon::STATUS_FLYFIRE}, {20, N18BigDragon::STATUS_GROUND}};
const Choice kFlyUpChoices[] = {
    {5, N18BigDragon::STATUS_HOVER}, {13, N18BigDragon::STATUS_FLYFIRE}, {20, N18BigDragon::STATUS_GROUND}};
const float kGroundSeconds = 2.0f;
const float kHoverSeconds = 1.0f;
const float kFlyUpSeconds = 1.0f;

const float kMixSeconds = 0.2f;
// Each pair runs from the animation that ends to the one that follows, so a blend wanted both ways
// needs two rows, as stand and standfire have.
const char* const kMixes[][2] = {
    {"speak", "stand"},      {"stand", "standfire"}, {"stand", "standfire2"}, {"standfire", "stand"},
    {"standfire2", "stand"}, {"standfire", "jump"},  {"standfire2", "jump"},  {"stand", "jump"},
    {"jump", "flystand"},    {"jump", "flyup"},      {"flystand", "flyfire"}, {"flyup", "flyfire"},
    {"flyfire", "flystand"}, {"flyup", "flystand"},  {"flystand", "flyup"},   {"flyup", "flydown"},
    {"flystand", "flydown"}, {"flystand", "flygo"},  {"flyup", "flygo"},      {"flyfire", "flygo"},
};

const char* const kStand = "stand";
const char* const kSpeak = "speak";
const char* const kStandFire = "standfire";
const char* const kStandFire2 = "standfire2";
const char* const kJump = "jump";
const char* const kFlyStand = "flystand";
const char* const kFlyUp = "flyup";
const char* const kFlyFire = "flyfire";
const char* const kFlyDown = "flydown";
const char* const kFlyGo = "flygo";
const float kRemoveDelay = 0.3f;

const char* const kBallEvent = "s005";
const char* const kFireEvent = "s008";
const char* const kWindEvent = "s016";
const char* const kRoarEvent = "s020";
const char* const kRoarSound = "sound/s020.mp3";

const Vec2 kFireOffset(-200, 510);
const float kFireStartRotation = 28;
const float kFireEndPercentage = 10;
const char* const kFireSound = "sound/s008.mp3";

const char* const kWindSound = "sound/s016.mp3";
const char* const kWindFrame = "x1800.png";
const int kShotZOrder = 14;
const int kWindTag = 16;
const float kWindDx = -200;
// Below the middle of the hit box.
const float kWindDrop = 200;
const float kWindScale = 2.5f;
const int kWindRepeats = 10;
const float kWindSeconds = 3;

const char* const kBallSound = "sound/s005.mp3";
const char* const kBallFrame = "n1800.png";
const int kBallTag = 17;
const int kBallDamage = 50;
const Vec2 kBallMouth(-370, 850);
const int kBallsInFan = 4;
const float kBallStepDegrees = 18;
const float kBallFirstDegrees = 90;
const float kBallSeconds = 2;
const float kDegreesToRadians = 3.141592f / 180;

const float kBarAboveBody = 30;

// Rows must be in rising order of their bounds, as the first one above the draw wins. On the
// ground a draw of 11 fails below 4 and below 11, then passes below 13 and gives STANDFIRE2. A
// draw past the last bound falls back to the ground.
N18BigDragon::STATUS choose(const Choice* first, const Choice* last, int draw) {
    for (const Choice* choice = first; choice != last; ++choice) {
        if (draw < choice->below) {
            return choice->status;
        }
    }
    return N18BigDragon::STATUS_GROUND;
}

// Looks the map up afresh at each call and points into the constant table, so the result is not to
// be freed. Null means a map without lines, which callers have to test for.
const DragonLines* linesOfPlayMap() {
    const int mapId = UserInfo::getInstance()->getPlayMapId();
    for (const DragonLines& lines : kLines) {
        if (lines.mapId == mapId) {
            return &lines;
        }
    }
    return nullptr;
}

}  // namespace

N18BigDragon* N18BigDragon::create(int type) {
    auto* dragon = new (std::nothrow) N18BigDragon();
    if (dragon && dragon->init(type)) {
        dragon->autorelease();
        return dragon;
    }
    delete dragon;
    return nullptr;
}

bool N18BigDragon::init(int type) {
    if (!Sprite::init()) {
        return false;
    }
    // Checked before the type indexes kTypes, here and later in addFire() and fanning(), which use
    // the stored id without a test.
    if (type < 0 || type >= static_cast<int>(std::size(kTypes))) {
        log("N18BigDragon: no big dragon of type %d", type);
        return false;
    }
    id = type;
    const DragonType& stats = kTypes[type];
    skeleton = cachedSkeleton("N18BigDragon", stats.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = stats.maxHp;
    attack = stats.attack;
    gold = stats.gold;
    addChild(skeleton);
    hp = maxHp;
    const DragonLines* lines = linesOfPlayMap();
    // A map without lines counts as introduced; otherwise standOnGround() would enter an
    // introduction that has nothing to say.
    introDone = !lines || UserInfo::getInstance()->isTipOwn(lines->intro);
    for (const auto& mix : kMixes) {
        skeleton->setMix(mix[0], mix[1], kMixSeconds);
    }
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) { onEvent(event.name); });
    return true;
}

N18BigDragon::STATUS N18BigDragon::chooseFromGround(int draw) {
    return choose(std::begin(kGroundChoices), std::end(kGroundChoices), draw);
}

N18BigDragon::STATUS N18BigDragon::chooseFromHover(int draw) {
    return choose(std::begin(kHoverChoices), std::end(kHoverChoices), draw);
}

N18BigDragon::STATUS N18BigDragon::chooseFromFlyUp(int draw) {
    return choose(std::begin(kFlyUpChoices), std::end(kFlyUpChoices), draw);
}

// The entry action may look at the status being left, which is stored only afterwards.
void N18BigDragon::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    // Bones that the next animation does not key would otherwise keep the pose of the last one.
    skeleton->setToSetupPose();
    switch (value) {
        case STATUS_GROUND:
            enterGround(status);
            break;
        case STATUS_INTRO:
            skeleton->setAnimation(0, kSpeak, true);
            break;
        case STATUS_STANDFIRE:
            skeleton->setAnimation(0, kStandFire, false);
            skeleton->addAnimation(0, kStand, true);
            break;
        case STATUS_STANDFIRE2:
            skeleton->setAnimation(0, kStandFire2, false);
            skeleton->addAnimation(0, kStand, true);
            break;
        case STATUS_HOVER:
            enterFlight(status, kFlyStand);
            break;
        case STATUS_FLY_UP:
            enterFlight(status, kFlyUp);
            break;
        case STATUS_FLYFIRE:
            skeleton->setAnimation(0, kFlyFire, false);
            skeleton->addAnimation(0, kFlyStand, true);
            break;
        case STATUS_BEATEN:
            // Runs while status still holds the state being left, which dead() needs to tell a
            // standing dragon from a flying one.
            beaten();
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

void N18BigDragon::enterGround(STATUS from) {
    // These two states land through flydown first; after a wake-up or the introduction the dragon
    // simply stands. A fireball attack passes through the hover before it gets here, since move()
    // makes no choice while it lasts.
    if (from == STATUS_HOVER || from == STATUS_FLY_UP) {
        skeleton->setAnimation(0, kFlyDown, false);
        skeleton->addAnimation(0, kStand, true);
    } else {
        skeleton->setAnimation(0, kStand, true);
    }
}

void N18BigDragon::enterFlight(STATUS from, const char* loop) {
    // Only from the ground is a jump needed; between hover and climb the loops blend straight into
    // each other by their mixes.
    if (from == STATUS_GROUND) {
        skeleton->setAnimation(0, kJump, false);
        skeleton->addAnimation(0, loop, true);
    } else {
        skeleton->setAnimation(0, loop, true);
    }
}

// The gold comes first; only a dragon whose defeat line was never read says it.
void N18BigDragon::beaten() {
    catGainEnemyGold(gold);
    const DragonLines* lines = linesOfPlayMap();
    if (!lines) {
        return;
    }
    // The introduction's tip stands for both lines: once it is owned, the dragon leaves without a
    // word.
    if (UserInfo::getInstance()->isTipOwn(lines->intro)) {
        dead();
    } else {
        speak(kSpeaker, lines->defeat);
    }
}

// A dragon on the ground jumps up before it flies away.
void N18BigDragon::dead() {
    if (status == STATUS_GROUND || status == STATUS_STANDFIRE || status == STATUS_STANDFIRE2) {
        skeleton->setAnimation(0, kJump, false);
        skeleton->addAnimation(0, kFlyGo, false);
    } else {
        skeleton->addAnimation(0, kFlyGo, false);
    }
}

void N18BigDragon::remove(float) { leaveLevel(); }

// The queued loop is already playing when a one-shot animation ends.
void N18BigDragon::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    const std::string& name = entry->getAnimationName();
    if (name == kStandFire || name == kStandFire2) {
        // Written directly, since setStatus() would reset the pose and start stand again although
        // it is already queued behind the attack. The ground timer then counts from 0, where the
        // last choice left it.
        status = STATUS_GROUND;
    } else if (name == kFlyFire) {
        status = STATUS_HOVER;
    } else if (name == kFlyGo) {
        scheduleOnce(&N18BigDragon::remove, kRemoveDelay);
    }
}

void N18BigDragon::onEvent(const std::string& name) {
    if (name == kBallEvent) {
        addBall();
    } else if (name == kFireEvent) {
        addFire();
    } else if (name == kWindEvent) {
        fanning();
    } else if (name == kRoarEvent) {
        Global::playEffect(kRoarSound);
    }
}

void N18BigDragon::move(float dt) {
    switch (status) {
        case STATUS_WAIT:
            wakeUp();
            break;
        case STATUS_INTRO:
            introduce();
            break;
        case STATUS_GROUND:
            standOnGround(dt);
            break;
        case STATUS_HOVER:
            hover(dt);
            break;
        case STATUS_FLY_UP:
            flyUp(dt);
            break;
        // The attacks last as long as their animations, so elapsed time does nothing here;
        // onAnimationEnd() brings back a state that chooses.
        case STATUS_STANDFIRE:
        case STATUS_STANDFIRE2:
        case STATUS_FLYFIRE:
        case STATUS_BEATEN:
            break;
    }
}

void N18BigDragon::wakeUp() {
    // Ground comes first even when the introduction is owed, because standOnGround() is what hands
    // over to it.
    if (hasComeIntoReach(skeleton->getBoundingBox().size.width)) {
        setStatus(STATUS_GROUND);
    }
}

// The bubble halts the level until it is closed, and its end puts the dragon on the ground.
void N18BigDragon::introduce() {
    if (const DragonLines* lines = linesOfPlayMap()) {
        introduceWithin(kIntroReach, kSpeaker, lines->intro);
    }
}

void N18BigDragon::standOnGround(float dt) {
    if (!introDone) {
        setStatus(STATUS_INTRO);
        // Set on entering and not after the speech, so that the return to the ground goes on to
        // the timer and does not introduce the dragon again.
        introDone = true;
        return;
    }
    groundTime += dt;
    if (groundTime >= kGroundSeconds) {
        const int draw = Global::randInt(0, 33);
        groundTime = 0;
        setStatus(chooseFromGround(draw));
    }
}

void N18BigDragon::hover(float dt) {
    hoverTime += dt;
    if (hoverTime >= kHoverSeconds) {
        const int draw = Global::randInt(0, 20);
        hoverTime = 0;
        setStatus(chooseFromHover(draw));
    }
}

void N18BigDragon::flyUp(float dt) {
    flyUpTime += dt;
    if (flyUpTime >= kFlyUpSeconds) {
        const int draw = Global::randInt(0, 20);
        flyUpTime = 0;
        setStatus(chooseFromFlyUp(draw));
    }
}

void N18BigDragon::addFire() {
    FireBullet::breathe(this, {kFireSound, kFireOffset, kFireStartRotation, kFireEndPercentage, kTypes[id].fireDamage});
}

void N18BigDragon::fanning() {
    Global::playEffect(kWindSound);
    MapLayer* layer = level();
    EnemyBullet* wind = layer ? EnemyBullet::create(kWindFrame) : nullptr;
    if (!wind) {
        return;
    }
    getParent()->addChild(wind, kShotZOrder, kWindTag);
    wind->setPosition(getPositionX() + kWindDx, getPositionY() + getBoundingBox().size.height / 2 - kWindDrop);
    layer->enemyBullets.pushBack(wind);
    wind->setScale(kWindScale);
    wind->setEnemyBulletDamage(kTypes[id].windDamage);
    const Vec2 across(-2 * Director::getInstance()->getWinSize().width, 0);
    Animation* blowing = AnimationCache::getInstance()->getAnimation(ANIM_N18_WIND);
    if (!blowing) {
        log("N18BigDragon: no animation %s", ANIM_N18_WIND);
        wind->runAction(MoveBy::create(kWindSeconds, across));
        return;
    }
    wind->runAction(
        Spawn::create(Repeat::create(Animate::create(blowing), kWindRepeats), MoveBy::create(kWindSeconds, across)));
}

void N18BigDragon::addBall() {
    Global::playEffect(kBallSound);
    MapLayer* layer = level();
    EnemyBullet* ball = layer ? EnemyBullet::create(kBallFrame) : nullptr;
    if (!ball) {
        // Returns before the index moves, so a ball that cannot be made leaves no gap in the fan.
        return;
    }
    getParent()->addChild(ball, kShotZOrder, kBallTag);
    ball->setEnemyBulletDamage(kBallDamage);
    layer->enemyBullets.pushBack(ball);
    ball->setPosition(getPosition() + kBallMouth);
    // Counted up first, so the fan holds balls 1 to 4 at 108, 126, 144 and 162 degrees, and 90
    // itself is not used.
    ++ballIndex;
    const float degrees = static_cast<float>(ballIndex) * kBallStepDegrees + kBallFirstDegrees;
    ball->setRotation(degrees);
    const float reach = 2 * Director::getInstance()->getWinSize().width;
    // Rotation and the angle of cos and sin turn opposite ways, hence the minus. With a window
    // 1000 wide the first ball moves by (-618, -1902), steeply down, and the fourth by (-1902,
    // -618), much flatter.
    const float radians = -degrees * kDegreesToRadians;
    ball->runAction(MoveBy::create(kBallSeconds, Vec2(reach * std::cos(radians), reach * std::sin(radians))));
    if (ballIndex == kBallsInFan) {
        ballIndex = 0;
    }
}

void N18BigDragon::collision(Node* cat) {
    // Contact does nothing while the dragon waits to speak or once it is beaten, so later hits
    // cannot count against one that is already leaving.
    if (status == STATUS_INTRO || status == STATUS_BEATEN) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::SHAKE, true});
}

// The skeleton reports its box in the dragon's own space; boxInParent() turns it into the space of
// the dragon's parent, the one its position is given in.
Rect N18BigDragon::getBoundingBox() const { return boxInParent(skeleton->getBoundingBox()); }

Vec2 N18BigDragon::hpBarPosition() const {
    const Rect body = skeleton->getBoundingBox();
    return Vec2(body.getMidX(), body.getMaxY() + kBarAboveBody);
}

Vec2 N18BigDragon::starReachCentre() const {
    return Vec2(getPositionX(), getPositionY() + skeleton->getBoundingBox().size.height / 2);
}

/*
 * Plays a copy of a playable cat as an enemy, driven by a state machine. setStatus runs a state's
 * entry action, move advances the waiting, standing and walking states by time, and finished
 * actions or skeleton animations bring the cat out of the others. It wakes, stands until the hero
 * is close, then leaves a shadow at home, drops three stones and jumps onto them. From then on it
 * chooses between shots and moves, and each return home rebuilds the shadow and leads back onto
 * the stones. It must be on the map before the fight starts, since shadow, stones and shots are
 * added to its parent.
 */
#include "enemies/N00Cat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/JumpTo.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicCard.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsMaterial.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

// One row serves both the cat and its shadow, as createSkeleton reads the files and the scale from
// here.
struct CatLook {
    const char* json;
    const char* atlas;
    float scale;
    // The special shot's picture and damage.
    const char* specialFrame;
    int specialDamage;
};

// Indexed by cat type - 1.
const CatLook kLooks[] = {
    {"player/cat01/cat01.json", "player/cat01/cat01.atlas", 0.85f, "x0900.png", 80},
    {"player/cat02/cat02.json", "player/cat02/cat02.atlas", 1.0f, "x1000.png", 80},
    {"player/cat03/cat03.json", "player/cat03/cat03.atlas", 1.0f, "x1100.png", 90},
    {"player/cat04/cat04.json", "player/cat04/cat04.atlas", 1.0f, "x1200.png", 85},
    {"player/cat05/cat05.json", "player/cat05/cat05.atlas", 1.0f, "x1300.png", 135},
};

const int kMaxHp = 1050;
const int kAttack = 200;
const int kGold = 50;

const float kBoxHalfWidth = 75;
const float kBoxWidth = 150;
const float kBoxHeight = 250;
const Vec2 kBarPosition(0, 270);

const float kWakeReach = 150;
const float kFightReach = 1450;
// Only time spent standing counts toward this, because decide runs in no other state.
const float kDecideSeconds = 2.0f;
// Of a decision's 25 numbers: below the first a special shot, below the second an aimed one,
// the rest a move.
const int kDecisionRange = 25;
const int kSpecialShotBelow = 8;
const int kAimedShotBelow = 20;
// At 350 px/s for 2 s, one walk covers about 700 px.
const float kWalkSpeed = 350;
const float kWalkSeconds = 2.0f;

const char* const kStand = "stand";
const char* const kWalk = "walk";
const char* const kJump = "jump";
const char* const kFire1 = "fire1";
const char* const kFire2 = "fire2";
const char* const kCry = "cry";
const char* const kAnimations[] = {kStand, kWalk, kJump, kFire1, kFire2, kCry};
// The two fire animations and the cry run into a fire without a blend.
const char* const kUnmixed[][2] = {{kFire1, kFire2}, {kFire2, kFire1}, {kCry, kFire1}, {kCry, kFire2}};
const float kMixSeconds = 0.2f;

// Direction matters: the cry goes into a fire without a blend, but a fire blends into the cry.
bool isUnmixed(const char* from, const char* to) {
    for (const auto& pair : kUnmixed) {
        if (std::strcmp(pair[0], from) == 0 && std::strcmp(pair[1], to) == 0) {
            return true;
        }
    }
    return false;
}

const char* const kStoneFrame = "m0922.png";
const PhysicsMaterial kStoneMaterial(100, 0, 1);
const int kStoneContactBits = 16;
const int kStoneZOrder = 14;
const int kStoneTag = 1;
const float kStoneDropY = 600;
const float kTopStoneDropY = 770;
const float kFirstStoneGap = 75;
const float kSecondStoneGap = 20;
const float kTopStoneGap = 10;
const float kStartJumpDelay = 1.0f;
const float kStoneJumpSeconds = 1.0f;
const float kJumpHeight = 300;
const float kStoneRestSeconds = 0.5f;
const float kFloorJumpSeconds = 1.5f;
// Measured from one stone width left of the top stone, so that the landing clears the pile.
const float kFloorJumpReach = 200;
const float kFloorY = 400;

const int kShadowZOrder = 12;
const uint8_t kShadowOpacity = 150;
const float kShadowRebuildDelay = 2.0f;
const float kShadowJumpDelay = 1.5f;

const char* const kAimedFrameFormat = "cat0%d01.png";
const int kAimedTag = 30;
const int kAimedDamage = 40;
const int kSpecialTag = 31;
const int kShotZOrder = 14;
const float kShotLift = 137;
const float kShotSeconds = 2.0f;
// The aimed shot's picture lies 45 degrees off its line.
const float kAimedPictureDegrees = 45;
const float kPi = 3.141592f;

const float kDeathFadeSeconds = 1.0f;
const int kCardZOrder = 10;
const float kCardLift = 125;
const int kChainTip = 26;
const int kDefeatTip = 29;

}  // namespace

N00Cat* N00Cat::create(int catType, float leftX, const Vec2& home) {
    auto* cat = new (std::nothrow) N00Cat();
    if (cat && cat->init(catType, leftX, home)) {
        cat->autorelease();
        return cat;
    }
    delete cat;
    return nullptr;
}

bool N00Cat::init(int type, float left, const Vec2& at) {
    if (!Sprite::init()) {
        return false;
    }
    // Has to come before createSkeleton and the shots, which index kLooks with the type minus 1
    // and do no check of their own.
    if (type < 1 || type > static_cast<int>(std::size(kLooks))) {
        log("N00Cat: no cat of type %d", type);
        return false;
    }
    home = at;
    catType = type;
    leftX = left;
    maxHp = kMaxHp;
    attack = kAttack;
    gold = kGold;
    skeleton = createSkeleton();
    if (!skeleton) {
        return false;
    }
    addChild(skeleton);
    hp = maxHp;
    setDir(DIR_LEFT);
    // Covers all 36 ordered pairs of the six animations; the four in kUnmixed are left out and the
    // other 32 blend for 0.2 s.
    for (const char* from : kAnimations) {
        for (const char* to : kAnimations) {
            if (!isUnmixed(from, to)) {
                skeleton->setMix(from, to, kMixSeconds);
            }
        }
    }
    // The shots, the cry and the way home have no timers; the end of their animation is what moves
    // them on.
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    return true;
}

SkeletonNode* N00Cat::createSkeleton() const {
    const CatLook& look = kLooks[catType - 1];
    SkeletonNode* body = SkeletonNode::createWithFiles(look.json, look.atlas, look.scale);
    if (!body) {
        log("N00Cat: no skeleton %s", look.json);
    }
    return body;
}

// Mirrors the whole node; hpBarScaleX makes up for that on the health bar.
void N00Cat::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    setScaleX(value == DIR_LEFT ? -1 : 1);
    dir = value;
}

// Entering the state it is already in does nothing, so an entry action runs once per change and
// die cannot start twice in a row.
void N00Cat::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    // A cry is an interruption, so it is not recorded as a previous state; cried needs to know
    // what it interrupted.
    if (status != STATUS_CRY) {
        prevStatus = status;
    }
    switch (value) {
        case STATUS_START:
            start();
            break;
        case STATUS_STAND:
            play(kStand, true);
            break;
        case STATUS_WALK:
            play(kWalk, true);
            break;
        case STATUS_JUMP_ON_STONE:
            jumpOnStone();
            break;
        case STATUS_JUMP_ON_FLOOR:
            jumpOnFloor();
            break;
        case STATUS_AIMED_SHOT:
            playOnce(kFire1);
            addNormalBullet();
            faceHero();
            break;
        case STATUS_SPECIAL_SHOT:
            playOnce(kFire1);
            addSpecialBullet();
            break;
        // Only starts the farewell animation. The jump to the home position happens in backHome,
        // when that animation ends.
        case STATUS_RETURN_HOME:
            destroyShadow();
            break;
        case STATUS_CRY:
            playOnce(kCry);
            break;
        case STATUS_DEAD:
            die();
            break;
        case STATUS_WAIT:
            break;
    }
    // Written last, so the entry actions above still see the old state, and a state written by one
    // of them would be lost here.
    status = value;
}

void N00Cat::play(const char* animation, bool loop) {
    // Clears what the interrupted animation left on the bones, which the new one might not set
    // itself.
    skeleton->setToSetupPose();
    skeleton->setAnimation(0, animation, loop);
}

// A one-shot animation with the stand queued behind it.
void N00Cat::playOnce(const char* animation) {
    play(animation, false);
    skeleton->addAnimation(0, kStand, true);
}

void N00Cat::start() {
    // From now on standing means deciding on attacks, and a cry returns to the state it
    // interrupted.
    battleStarted = true;
    createShadow();
    Sprite* first = makeStone();
    Sprite* second = makeStone();
    Sprite* top = makeStone();
    // Placed only when all three could be made, so there is no partial pile.
    if (first && second && top) {
        const float width = first->getContentSize().width;
        // With the cat at x = 3000 and stones 150 px wide, the first is centred at 2850, the
        // second at 2680 and the top one at 2690. The top one starts 170 px higher, so it lies
        // almost over the second.
        const float firstX = getPositionX() - width / 2 - kFirstStoneGap;
        placeStone(first, Vec2(firstX, kStoneDropY));
        placeStone(second, Vec2(firstX - width - kSecondStoneGap, kStoneDropY));
        placeStone(top, Vec2(firstX - width - kTopStoneGap, kTopStoneDropY));
        firstStone = first;
        topStone = top;
    } else {
        log("N00Cat: no stone frame %s", kStoneFrame);
    }
    // The second of delay lets the stones drop before jumpOnStone reads where they are.
    scheduleOnce(&N00Cat::startJump, kStartJumpDelay);
}

Sprite* N00Cat::makeStone() const {
    Sprite* stone = Sprite::createWithSpriteFrameName(kStoneFrame);
    // A missing picture and a failed body both end in null, so callers have one case to test.
    PhysicsBody* body = stone ? PhysicsBody::createBox(stone->getContentSize(), kStoneMaterial) : nullptr;
    if (!body) {
        return nullptr;
    }
    body->setContactTestBitmask(kStoneContactBits);
    stone->setPhysicsBody(body);
    return stone;
}

// A floor for the hero and for the enemy shots until the dark cat is beaten.
void N00Cat::placeStone(Sprite* stone, const Vec2& at) {
    Node* map = getParent();
    MapLayer* layer = level();
    if (!map || !layer) {
        return;
    }
    stone->setPosition(at);
    map->addChild(stone, kStoneZOrder, kStoneTag);
    // Recorded twice: the layer's blocks make the stone count as ground, and the cat's own list
    // lets cleanUpAfterDefeat find it again.
    layer->blocks.pushBack(stone);
    stones.pushBack(stone);
}

void N00Cat::startJump(float) { setStatus(STATUS_JUMP_ON_STONE); }

// Both landing places are read now, from where the stones have come to rest.
void N00Cat::jumpOnStone() {
    if (!firstStone || !topStone) {
        return;
    }
    // Makes the next chosen move a jump to the floor, as it cannot walk up there.
    onStones = true;
    play(kJump, false);
    // The middle of the stone's upper edge: a stone centred at y = 500 and 150 px high is landed
    // on at 575.
    const Vec2 lower = firstStone->getPosition() + Vec2(0, firstStone->getContentSize().height / 2);
    const Vec2 upper = topStone->getPosition() + Vec2(0, topStone->getContentSize().height / 2);
    // One second up to the first stone, half a second of rest and another second to the top one.
    // For these 2.5 s move has nothing to do in this state, so no decision interferes.
    runAction(Sequence::create(JumpTo::create(kStoneJumpSeconds, lower, kJumpHeight, 1),
                               CallFunc::create([this]() { play(kStand, true); }), DelayTime::create(kStoneRestSeconds),
                               CallFunc::create([this]() { play(kJump, false); }),
                               JumpTo::create(kStoneJumpSeconds, upper, kJumpHeight, 1), CallFunc::create([this]() {
                                   play(kStand, true);
                                   // Bypasses setStatus, because the stand has just been started
                                   // and its entry action would begin it again; prevStatus
                                   // therefore has to be kept up by hand.
                                   status = STATUS_STAND;
                                   prevStatus = STATUS_JUMP_ON_STONE;
                               })));
}

void N00Cat::jumpOnFloor() {
    play(kJump, false);
    // With the top stone at x = 2690 and 150 px wide, the cat lands at 2690 - 150 - 200 = 2340.
    // Without a pile the jump goes 200 px left of where it stands.
    const float fromX = topStone ? topStone->getPositionX() - topStone->getContentSize().width : getPositionX();
    runAction(
        Sequence::create(JumpTo::create(kFloorJumpSeconds, Vec2(fromX - kFloorJumpReach, kFloorY), kJumpHeight, 1),
                         CallFunc::create([this]() {
                             play(kStand, true);
                             status = STATUS_STAND;
                             prevStatus = STATUS_JUMP_ON_FLOOR;
                             // Cleared on landing and not at takeoff; the next move will be a
                             // walk.
                             onStones = false;
                         })));
}

// Leaves a translucent, left-facing copy at home, which stays there until the cat comes back to
// it. Without a map only the animation plays.
void N00Cat::createShadow() {
    playOnce(kFire2);
    Node* map = getParent();
    SkeletonNode* copy = map ? createSkeleton() : nullptr;
    if (!copy) {
        return;
    }
    copy->setScaleX(-1);
    copy->setPosition(home);
    copy->setAnimation(0, kStand, true);
    copy->setOpacity(kShadowOpacity);
    map->addChild(copy, kShadowZOrder);
    // Kept so that backHome and cleanUpAfterDefeat can take the copy off the map again.
    shadow = copy;
}

void N00Cat::destroyShadow() {
    // Tells this fire animation from the one createShadow plays. Both can end in the return state,
    // and without the flag the second would send the cat home again.
    goingHome = true;
    playOnce(kFire2);
}

// Runs 2 s after the return; with the 1.5 s here the jump onto the stones comes 3.5 s after the
// cat is back.
void N00Cat::createShadowCallBack(float) {
    createShadow();
    scheduleOnce(&N00Cat::startJump, kShadowJumpDelay);
}

void N00Cat::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    const std::string& name = entry->getAnimationName();
    if (name == kCry) {
        cried();
    } else if (name == kFire1) {
        // Both shots share this animation. If the state has moved on, to a cry or to death, the
        // end of the fire must not pull it back to standing.
        if (status == STATUS_AIMED_SHOT || status == STATUS_SPECIAL_SHOT) {
            prevStatus = status;
            status = STATUS_STAND;
        }
    } else if (name == kFire2 && status == STATUS_RETURN_HOME && goingHome) {
        backHome();
    }
}

// The restored state's entry action has run already, so it is written directly.
void N00Cat::cried() {
    // A hit before the fight sends it to standing, from where awaitHero can begin the battle.
    if (!battleStarted) {
        status = STATUS_STAND;
        return;
    }
    switch (prevStatus) {
        // An interrupted shot is not resumed: its bullet has left, and its fire animation was
        // replaced by the cry, so it has no ending of its own to wait for.
        case STATUS_AIMED_SHOT:
        case STATUS_SPECIAL_SHOT:
        case STATUS_STAND:
            status = STATUS_STAND;
            break;
        case STATUS_JUMP_ON_STONE:
        case STATUS_JUMP_ON_FLOOR:
        case STATUS_RETURN_HOME:
        case STATUS_START:
        case STATUS_WALK:
            // These states are still carried on by something else, the walk by move and the jumps
            // by their running actions, so restoring the value is enough.
            status = prevStatus;
            break;
        default:
            break;
    }
}

// It stays in the return state until the jump onto the stones.
void N00Cat::backHome() {
    // Reset before the shadow is rebuilt, whose fire animation ends while the cat is still in the
    // return state.
    goingHome = false;
    setPosition(home);
    if (shadow) {
        shadow->removeFromParent();
        shadow = nullptr;
    }
    scheduleOnce(&N00Cat::createShadowCallBack, kShadowRebuildDelay);
}

// The remaining states are left alone here because actions, schedules or animation ends finish
// them.
void N00Cat::move(float dt) {
    switch (status) {
        case STATUS_WAIT:
            wakeUp();
            break;
        case STATUS_STAND:
            if (battleStarted) {
                decide(dt);
            } else {
                awaitHero();
            }
            break;
        case STATUS_WALK:
            walk(dt);
            break;
        default:
            break;
    }
}

void N00Cat::wakeUp() {
    if (hasComeIntoReach(kWakeReach)) {
        setStatus(STATUS_STAND);
    }
}

void N00Cat::awaitHero() {
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    // Distance along x only, to either side; height plays no part.
    if (cat && std::fabs(cat->getPositionX() - getPositionX()) < kFightReach) {
        setStatus(STATUS_START);
    }
}

// Collects standing time and acts once 2 s are reached, then starts from 0, dropping the small
// excess.
void N00Cat::decide(float dt) {
    decideTimer += dt;
    if (decideTimer < kDecideSeconds) {
        return;
    }
    // Results 0 to 7 give the special shot, 8 to 19 the aimed one, and from 20 on it moves.
    const int r = Global::randInt(0, kDecisionRange);
    if (r < kSpecialShotBelow) {
        setStatus(STATUS_SPECIAL_SHOT);
    } else if (r < kAimedShotBelow) {
        setStatus(STATUS_AIMED_SHOT);
    } else if (onStones) {
        setStatus(STATUS_JUMP_ON_FLOOR);
    } else {
        setStatus(STATUS_WALK);
    }
    decideTimer = 0;
}

// Its walks only go left: facing right it goes home instead.
void N00Cat::walk(float dt) {
    if (dir == DIR_RIGHT) {
        setStatus(STATUS_RETURN_HOME);
        setDir(DIR_LEFT);
        return;
    }
    // The left limit from the map ends the walk early and sends the cat home.
    if (getPositionX() <= leftX) {
        setStatus(STATUS_RETURN_HOME);
        return;
    }
    setPositionX(getPositionX() - kWalkSpeed * dt);
    walkTimer += dt;
    if (walkTimer >= kWalkSeconds) {
        walkTimer = 0;
        setStatus(STATUS_STAND);
    }
}

void N00Cat::faceHero() {
    if (const Cat* cat = levelHero()) {
        // A hero at exactly the same x counts as being on the left.
        setDir(cat->getPositionX() <= getPositionX() ? DIR_LEFT : DIR_RIGHT);
    }
}

Vec2 N00Cat::shotStart(const Sprite* shot) const {
    // Half the cat's box plus half the shot's picture, so the shot starts just outside the box: a
    // picture 60 px wide starts 105 px from the cat's centre.
    const float side = kBoxHalfWidth + shot->getContentSize().width / 2;
    return Vec2(getPositionX() + (dir == DIR_LEFT ? -side : side), getPositionY() + kShotLift);
}

// Expects a shot with its damage already set; without a level or a hero the shot is dropped and
// goes nowhere.
void N00Cat::fireShot(EnemyBullet* bullet, int tag, float pictureDegrees) {
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    if (!cat) {
        return;
    }
    // Turns first, since shotStart picks the side from the facing and the angle is then measured
    // from that point.
    setDir(getPositionX() > cat->getPositionX() ? DIR_LEFT : DIR_RIGHT);
    const Vec2 from = shotStart(bullet);
    const float angle = angleToHero(cat, from);
    getParent()->addChild(bullet, kShotZOrder, tag);
    // Being in the layer's list is what makes it one of the level's enemy shots; the map alone
    // only shows it.
    layer->enemyBullets.pushBack(bullet);
    bullet->setPosition(from);
    // The angle is in radians and grows counter-clockwise, while setRotation takes clockwise
    // degrees, hence the minus. For a hero straight to the left, at 180 degrees, the special shot
    // gets -180 and the aimed one 45 - 180 = -135.
    bullet->setRotation(pictureDegrees - angle * 180 / kPi);
    // Two window widths in 2 s, so the speed follows the window's width: one width per second.
    const float reach = 2 * Director::getInstance()->getWinSize().width;
    bullet->runAction(MoveBy::create(kShotSeconds, Vec2(reach * std::cos(angle), reach * std::sin(angle))));
}

void N00Cat::addNormalBullet() {
    char frame[32];
    // Shows the cat's own type; type 3 uses cat0301.png.
    std::snprintf(frame, sizeof frame, kAimedFrameFormat, catType);
    EnemyBullet* shot = EnemyBullet::create(frame);
    if (!shot) {
        return;
    }
    shot->setEnemyBulletDamage(kAimedDamage);
    fireShot(shot, kAimedTag, kAimedPictureDegrees);
}

void N00Cat::addSpecialBullet() {
    const CatLook& look = kLooks[catType - 1];
    EnemyBullet* shot = EnemyBullet::create(look.specialFrame);
    if (!shot) {
        return;
    }
    shot->setEnemyBulletDamage(look.specialDamage);
    fireShot(shot, kSpecialTag, 0);
}

// The card drops only while the player has not mastered that spell, so a later win brings none.
void N00Cat::fallMagicCard() {
    Node* map = getParent();
    if (!map || UserInfo::getInstance()->isMagicMaster(Global::MAGIC_HOURGLASS)) {
        return;
    }
    MagicCard* card = MagicCard::create(Global::MAGIC_HOURGLASS);
    if (!card) {
        return;
    }
    map->addChild(card, kCardZOrder);
    card->setPosition(getPositionX(), getPositionY() + kCardLift);
    card->fallToFloor();
}

void N00Cat::die() {
    // Freezes the skeleton in its current pose for the fade; no animation end can change the state
    // meanwhile.
    skeleton->setTimeScale(0);
    // Called before the fade, so the card falls from where the cat was beaten while its body is
    // still visible.
    fallMagicCard();
    runAction(
        Sequence::create(FadeOut::create(kDeathFadeSeconds), CallFunc::create([this]() { cleanUpAfterDefeat(); })));
}

void N00Cat::addDialog() {
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    if (cat && cat->light) {
        cat->light->addTip(kDefeatTip);
    }
}

// Until the tip chain that owns tip 26 has been read, every defeat brings the line again.
void N00Cat::cleanUpAfterDefeat() {
    if (!UserInfo::getInstance()->isTipOwn(kChainTip)) {
        addDialog();
    }
    if (shadow) {
        shadow->removeFromParent();
        shadow = nullptr;
    }
    MapLayer* layer = level();
    for (Sprite* stone : stones) {
        if (layer) {
            // Taken out of the blocks as well as off the map, or the level would keep a floor that
            // can no longer be seen.
            layer->blocks.eraseObject(stone);
        }
        stone->removeFromParent();
    }
    stones.clear();
    // Both pointed at stones from the list just cleared, so they must not be used again;
    // jumpOnStone tests them for null.
    firstStone = nullptr;
    topStone = nullptr;
    // Comes last because the steps above still need the level and the map the cat belongs to.
    leaveLevel();
}

void N00Cat::collision(Node* cat) {
    // The cat stays on the map during its one-second fade, and in that time it neither hurts the
    // hero nor takes hits.
    if (status == STATUS_DEAD) {
        return;
    }
    // A star shakes this enemy for damage but cannot capture it, however little health is left.
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::SHAKE, true});
}

// A fixed box, whatever the animation shows: the position is the middle of its lower edge, 75 px
// from either side.
Rect N00Cat::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

Vec2 N00Cat::hpBarPosition() const { return kBarPosition; }

// Multiplied by the body's own scale this is -1 for both facings, so a bar hanging on the cat does
// not flip when the cat turns.
float N00Cat::hpBarScaleX() const { return dir == DIR_LEFT ? 1 : -1; }

/*
 * Moves the hero over the tile map and runs its animations, damage, lives and respawn. Each frame,
 * update tests the shots against the floor, counts down the cage and then moves the hero in one of
 * three modes: inside a door, on a bridge, or on the ground with jumping and falling. The body and
 * the arms play on separate animation tracks, whose end events bring the status and attack status
 * back. Damage enters through setHp. A lost life leads to fallDown and respawn, the last one to
 * the revive panel, and reviveCat puts a dead hero back into play.
 */
#include "hero/Cat.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "actions/Animate.h"
#include "actions/Blink.h"
#include "actions/CallFunc.h"
#include "actions/CallFuncN.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/ProgressFromTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "hero/Light.h"
#include "hero/MagicProgress.h"
#include "hud/ReviveLayer.h"
#include "hud/UILayer.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "resources/AnimationCache.h"
#include "scene/Director.h"
#include "scene/KeptCast.h"
#include "scene/Scene.h"
#include "shop/AdviewAd.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

// One row per cat type. The limits are copied into the hero by init, while the skeleton path and
// scale are read from the table again whenever skeleton data is needed, so rows can't be reordered
// without changing what a cat type means.
struct CatKind {
    // Skeleton files are this path plus ".json" and ".atlas"; it is also the cache key.
    const char* skeleton;
    float skeletonScale;
    // Lives at the start, before a light adds its extra one: cat 4 with light 6 begins with 3 + 1
    // = 4.
    int lives;
    int maxHp;
    // Take-offs allowed until the next landing, so 3 means two more jumps in the air.
    int maxJumps;
};
// Indexed by cat type - 1.
const CatKind kCatKinds[] = {
    {"player/cat01/cat01", 0.85f, 1, 350, 1}, {"player/cat02/cat02", 1.0f, 1, 450, 1},
    {"player/cat03/cat03", 1.0f, 1, 750, 3},  {"player/cat04/cat04", 1.0f, 3, 650, 2},
    {"player/cat05/cat05", 1.0f, 1, 950, 2},
};
const int kCatKindCount = static_cast<int>(sizeof(kCatKinds) / sizeof(kCatKinds[0]));
const int kLightKindCount = 6;
// Settings can be edited, so an unknown cat or light is played as the first one.
const int kFallbackKind = 1;
const int kExtraLifeLights[] = {4, 6};
// Of the glider's shield, around the glider.
const float kShieldRadius = 150;

const Size kContentSize(140, 240);
// Narrower than the content box by 30 on each side, with the same height.
const Size kFootSize(80, 240);

// The light trails the hero by this much and floats a little below its head.
const float kLightDistance = 148;
// Comes to (-148, 110) relative to the hero's feet, which is behind a hero facing right.
const Vec2 kLightOffset(-kLightDistance, 120 - 10);
const float kFirstTipDelay = 0.5f;
const int kFirstTip = 1;

const char* const kAnimStand = "stand";
const char* const kAnimWalk = "walk_new";
const char* const kAnimRun = "run";
const char* const kAnimRunHurt = "runcry";
const char* const kAnimRunFire = "runfire";
const char* const kAnimHurt = "cry";
const char* const kAnimJump = "jump";
const char* const kAnimWalkHand = "walk_hand";
const char* const kAnimFire = "fire1_new";
const char* const kAnimSpell = "fire2_new";
// The arms have a track of their own, played over the body track, so the hero can fire while its
// legs go on walking.
const int kBodyTrack = 0;
const int kArmTrack = 1;

const float kMixSeconds = 0.2f;
// Some of these name animations of older skeletons; the runtime ignores unknown names.
const char* const kMixes[][2] = {
    {"stand", "walk"},
    {"walk", "stand"},
    {"fire1", "stand"},
    {"stand", "fire1"},
    {"fire2", "stand"},
    {"stand", "fire2"},
    {"cry", "stand"},
    {"stand", "cry"},
    {"stand", "jump"},
    {"jump", "stand"},
    {"walk", "fire1"},
    {"fire1", "walk"},
    {"walk", "fire2"},
    {"fire2", "walk"},
    {"walk", "cry"},
    {"cry", "walk"},
    {"walk", "jump"},
    {"jump", "walk"},
    {"jump", "cry"},
    {"cry", "jump"},
    {"jump", "fire1"},
    {"fire1", "jump"},
    {"jump", "fire2"},
    {"fire2", "jump"},
    {"fire1", "cry"},
    {"fire2", "cry"},
    {"fire1_new", "walk_hand"},
    {"walk_hand", "fire1_new"},
    {"fire1_new", "jump"},
    {"jump", "fire1_new"},
    {"fire2_new", "walk_hand"},
    {"walk_hand", "fire2_new"},
    {"fire2_new", "jump"},
    {"jump", "fire2_new"},
};
// The arms swing back this long after a fire animation ends.
const float kArmsBackDelay = 0.05f;

// Per second; the vertical speeds change per frame of 60 fps.
const float kJumpSpeed = 1700;
const float kSpeedChangePerFrame = 75;
// Not 0, so that a standing hero still probes the ground each frame, 1.25 units deep at 60 fps,
// and starts to fall once the ground is gone.
const float kRestingFallSpeed = 75;
// A take-off point is remembered for the respawn when this spot behind the hero is free and
// has solid ground under it.
const float kReviveProbeBehind = 140;
const float kReviveProbeUp = 2;
const float kReviveGroundDepth = 5;
const int kTileEmpty = 0;
const int kTileSolid = 2;

const Size kBridgeBoxSize(80, 240);
// Half the box height, which puts the bottom of the box at the hero's feet.
const Vec2 kBridgeBoxOffset(0, 120);
const PhysicsMaterial kBridgeBoxMaterial(100, 0, 1);
const int kBridgeBoxContactMask = 1;

const int kInDoorZOrder = 6;
const int kOnMapZOrder = 13;

const char* const kJumpSound = "sound/s048.mp3";
const char* const kHurtSound = "sound/s068.mp3";

const char* const kHpFrame = "u0206.png";
const char* const kHpBarFrame = "u0207.png";
const int kHpBarTag = 1;
const float kHpBarGap = 20;
const float kHpTweenSeconds = 0.25f;

struct SparkLook {
    int attackerTag;
    const char* frame;
};
const SparkLook kSparkLooks[] = {{10, "n1101x2.png"}, {11, "n116601x2.png"}};
const char* const kDefaultSparkFrame = "m2003.png";
const float kSparkScale = 2;
const int kSparkZOrder = 13;
const float kSparkFadeSeconds = 0.15f;

// Far enough below the map's lower edge at 0 that the hero's box of height 240 is wholly out of
// the map.
const float kSinkY = -480;
const float kSinkSeconds = 0.6f;
const float kBlinkSeconds = 0.4f;
const int kBlinks = 3;

const int kRevivePanelType = 1;
const int kRevivePanelTag = 11;
const int kRevivePanelZOrder = 11;

const char* const kCageFrame = "n1601.png";
const float kCageFadeSeconds = 0.2f;

const char* const kWalkRight = "right";
const char* const kWalkLeft = "left";

// Bullets and bolts are tested where they will be one frame later at this speed.
const float kShotLookAheadSpeed = 2400;
const float kStoneProbeGap = 10;

const uint8_t kShadowOpacity = 150;
const float kShadowSeconds = 8;
const int kShadowZOrder = 13;
const char* const kShadowIconFrame = "u0064.png";
const char* const kShadowTimerFrame = "u0060.png";
// Above the shadow's feet, over the top of the hero's box.
const float kShadowIconLift = 260;
const float kShadowTimerFull = 100;
const float kShadowTimerEmpty = 0;

const char* const kGuilderBreakSound = "sound/s013.mp3";

// Kinds count from 1, so 0 and negative values are unknown too. A light kind of 7 with a count of
// 6 is logged and becomes 1, which keeps the later table index of kind - 1 in range.
int validKind(int kind, int count, const char* what) {
    if (kind >= 1 && kind <= count) {
        return kind;
    }
    log("Cat: unknown %s %d, playing %s %d", what, kind, what, kFallbackKind);
    return kFallbackKind;
}

bool givesExtraLife(int lightKind) {
    for (int kind : kExtraLifeLights) {
        if (kind == lightKind) {
            return true;
        }
    }
    return false;
}

const char* sparkFrame(const Node* attacker) {
    if (attacker) {
        for (const SparkLook& look : kSparkLooks) {
            if (look.attackerTag == attacker->getTag()) {
                return look.frame;
            }
        }
    }
    return kDefaultSparkFrame;
}

}  // namespace

Cat* Cat::ofNode(Node* node) {
    static KeptCast<Cat> hero;
    return hero.of(node);
}

// Returns null when memory runs out or init fails, and the half-built hero is deleted then. A
// returned hero is autoreleased, so the caller must add it to a parent or retain it.
Cat* Cat::create(int catType, float speed, const Vec2& birthPoint) {
    auto* hero = new (std::nothrow) Cat();
    if (hero != nullptr && hero->init(catType, speed, birthPoint)) {
        hero->autorelease();
        return hero;
    }
    delete hero;
    return nullptr;
}

// The order matters: the type is made valid before it indexes the table, the skeleton is made from
// that row, and the health bar is placed by the skeleton's height. A missing skeleton or light
// makes the whole creation fail, while a missing health bar image does not.
bool Cat::init(int type, float speed, const Vec2& birthPoint) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    catType = validKind(type, kCatKindCount, "cat type");
    speedH = speed;
    speedDown = kRestingFallSpeed;
    revivePos = birthPoint;
    const CatKind& kind = kCatKinds[catType - 1];
    lifeNum = kind.lives;
    maxHp = kind.maxHp;
    maxJumpNum = kind.maxJumps;
    if (!createSkeleton()) {
        return false;
    }
    addChild(cat);
    hp = maxHp;
    jumpNum = maxJumpNum;

    UserInfo* user = UserInfo::getInstance();
    const int lightKind = validKind(user->getPlayLightType(), kLightKindCount, "light kind");
    light = Light::create(lightKind);
    if (!light) {
        return false;
    }
    addChild(light);
    lightDistance = kLightDistance;
    light->setPosition(kLightOffset);
    if (givesExtraLife(lightKind)) {
        lifeNum += 1;
    }

    addHpProgress();
    if (!user->isTipOwn(kFirstTip)) {
        scheduleOnce(&Cat::addLightTipUpdate, kFirstTipDelay);
    }
    for (const auto& mix : kMixes) {
        cat->setMix(mix[0], mix[1], kMixSeconds);
    }
    // The hurt, run-hurt and run-fire statuses and the attack status rely on this listener to go
    // back once their animation is over.
    cat->setEndListener([this](int track) { onAnimationEnd(track); });
    scheduleUpdate();
    return true;
}

bool Cat::createSkeleton() {
    SkeletonData* data = skeletonData();
    cat = data ? SkeletonNode::createWithData(data) : nullptr;
    return cat != nullptr;
}

// Read again at the kind's scale when the cache lost it: a level that went after this one was
// made empties the cache on its way out.
SkeletonData* Cat::skeletonData() const {
    SpineCache* cache = SpineCache::getInstance();
    if (!cache) {
        return nullptr;
    }
    const CatKind& kind = kCatKinds[catType - 1];
    const std::string key = kind.skeleton;
    cache->readSkeletonDataToCache(key, key + ".json", key + ".atlas", kind.skeletonScale);
    // Asked again after the read, so a failed read gives null instead of a lookup of a missing
    // key. createSkeleton and createShadow both test for that null.
    return cache->isExistSkeletonDataInCache(key) ? cache->getSkeletonDataFromCache(key) : nullptr;
}

const Size& Cat::getContentSize() const { return kContentSize; }

// The position is the middle of the feet, not of the box: a hero at (500, 100) covers x 430 to 570
// and y 100 to 340.
Rect Cat::getBoundingBox() const {
    const Vec2& position = getPosition();
    return Rect(position.x - kContentSize.width / 2, position.y, kContentSize.width, kContentSize.height);
}

Rect Cat::getFootBoundingBox() const {
    const Vec2& position = getPosition();
    return Rect(position.x - kFootSize.width / 2, position.y, kFootSize.width, kFootSize.height);
}

// The hero's parent is the tile map, and the layer is looked up through it on each call, so a hero
// that isn't on a map needs a null test in the callers.
MapLayer* Cat::mapLayer() const { return MapLayer::ofMap(getParent()); }

TileMap* Cat::tileMap() const {
    MapLayer* layer = mapLayer();
    return layer ? layer->getMap() : nullptr;
}

// Null when no scene runs or the tagged child is no UILayer. The callers then go on without the
// display.
UILayer* Cat::hud() const {
    Scene* running = Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<UILayer*>(running->getChildByTag(GameScene::TAG_UI)) : nullptr;
}

// Setting the present status does nothing, so a repeated call doesn't restart its animation. The
// field is assigned last, so whatever the cases call still sees the old status.
void Cat::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    switch (value) {
        case STATUS_STAND:
            // Arms that are firing finish first; otherwise the walking arm swing would go on over
            // the standing body.
            if (attackStatus == ATTACK_FREE) {
                cat->clearTrack(kArmTrack);
            }
            cat->setAnimation(kBodyTrack, kAnimStand, true);
            break;
        case STATUS_WALK:
            // In the air the landing starts the walk.
            if (!inAir) {
                // An animation moves only the bones it has keys for, so the setup pose clears what
                // the previous one left behind.
                cat->setToSetupPose();
                cat->setAnimation(kBodyTrack, kAnimWalk, true);
            }
            break;
        case STATUS_RUN:
            cat->setToSetupPose();
            cat->setAnimation(kBodyTrack, kAnimRun, true);
            break;
        case STATUS_RUN_HURT:
            cat->setToSetupPose();
            // Plays once with the run queued after it. onAnimationEnd then only has to change the
            // status, because the looping run is already in place.
            cat->setAnimation(kBodyTrack, kAnimRunHurt, false);
            cat->addAnimation(kBodyTrack, kAnimRun, true);
            break;
        case STATUS_RUN_FIRE:
            cat->setToSetupPose();
            cat->setAnimation(kBodyTrack, kAnimRunFire, false);
            cat->addAnimation(kBodyTrack, kAnimRun, true);
            break;
        case STATUS_HURT:
            Global::playEffect(kHurtSound);
            // Clearing the tracks cuts off a fire animation, so the attack is freed here and
            // doesn't depend on that animation running to its end.
            attackStatus = ATTACK_FREE;
            cat->clearTracks();
            cat->setAnimation(kBodyTrack, kAnimHurt, false);
            cat->addAnimation(kBodyTrack, kAnimStand, true);
            // A hit ends the rise, and stepVertically goes over to falling in the next frame.
            if (speedUp > 0) {
                speedUp = 0;
            }
            if (onBridge && isJumping && bridgeBody) {
                bridgeBody->setVelocity(Vec2::ZERO);
            }
            break;
        case STATUS_DEAD:
            attackStatus = ATTACK_FREE;
            cat->clearTracks();
            // Freezes the skeleton while the hero sinks. reviveCat sets the scale back to 1.
            cat->setTimeScale(0);
            showReviveLayer();
            break;
    }
    status = value;
}

// nextStatus is the status the hero is about to take and matters only for ATTACK_FREE. Call this
// before setStatus: once status already equals STATUS_WALK, the arm swing isn't started here. A
// fire or spell value equal to the present one doesn't restart the animation.
void Cat::setAttackStatus(STATUS nextStatus, ATTACK_STATUS value) {
    if (value == ATTACK_FREE) {
        if (status != nextStatus && nextStatus == STATUS_WALK && !inAir) {
            cat->setAnimation(kArmTrack, kAnimWalkHand, true);
        }
    } else if (value != attackStatus) {
        cat->setAnimation(kArmTrack, value == ATTACK_FIRE ? kAnimFire : kAnimSpell, false);
    }
    attackStatus = value;
}

// The track's current entry tells which animation is ending. Status is written directly, not
// through setStatus, because the follow-up animation was queued beforehand and would otherwise be
// started a second time. Endings of stand, walk, run and jump change nothing.
void Cat::onAnimationEnd(int track) {
    const TrackEntry* ending = cat->getCurrent(track);
    if (!ending) {
        return;
    }
    const std::string& name = ending->getAnimationName();
    if (name == kAnimFire || name == kAnimSpell) {
        attackStatus = ATTACK_FREE;
        scheduleOnce(&Cat::setAttackStatusUpdate, kArmsBackDelay);
    } else if (name == kAnimHurt) {
        status = STATUS_STAND;
    } else if (name == kAnimRunHurt || name == kAnimRunFire) {
        status = STATUS_RUN;
    }
}

// Tests the status again because the hero may have stopped or jumped during the delay. After a
// jump, jumpCallback starts the arm swing instead.
void Cat::setAttackStatusUpdate(float) {
    if (status != STATUS_WALK || inAir) {
        return;
    }
    cat->setAnimation(kArmTrack, kAnimWalkHand, true);
    // A hero that turned toward a stroke faces the way it walks again.
    UILayer* ui = hud();
    const std::string walk = ui ? ui->getLeftOrRightWalk() : std::string();
    if (walk == kWalkLeft) {
        setDir(DIR_LEFT);
    } else if (walk == kWalkRight) {
        setDir(DIR_RIGHT);
    }
}

// Only the skeleton is mirrored, not the hero node, so the health bar and the light aren't flipped
// with it.
void Cat::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    cat->setToSetupPose();
    cat->setScaleX(value == DIR_RIGHT ? 1 : -1);
    dir = value;
}

void Cat::update(float dt) {
    // Kept for the camera moves of returnToRevivePos and destroyShadow, which get no frame time of
    // their own.
    lastDelta = dt;
    // The shots come before the test for falling out, so they still end at walls while the hero
    // sinks.
    collisionNormalBulletAndFloor(dt);
    collisionLightningBulletAndFloor(dt);
    if (isFallingOut) {
        return;
    }
    isImprison(dt);
    // The feet are below the map's lower edge. loseLife sets isFallingOut on both of its paths, so
    // the next frame leaves early and one fall costs one life.
    if (getPositionY() < 0) {
        loseLife();
        return;
    }
    MapLayer* layer = mapLayer();
    TileMap* map = layer ? layer->getMap() : nullptr;
    if (!map) {
        return;
    }
    // The door goes before the bridge, and in both modes stepVertically is skipped, so neither
    // gravity nor a rise acts on the hero there.
    if (inDoor) {
        walkInDoor(layer, dt);
    } else if (onBridge) {
        walkOnBridge(layer, dt);
    } else {
        walkOnGround(layer, map, dt);
        stepVertically(map, dt);
    }
}

// No tile or item can stop the hero here. The light isn't trailed either: as a child of the hero
// it just moves along.
void Cat::walkInDoor(MapLayer* layer, float dt) {
    if (status != STATUS_WALK || inTransit) {
        return;
    }
    if (dir == DIR_RIGHT) {
        setPositionX(getPositionX() + speedH * dt);
        layer->mapMoveLeft(dt, speedH);
    } else {
        setPositionX(getPositionX() - speedH * dt);
        layer->mapMoveRight(dt, speedH);
    }
}

void Cat::walkOnBridge(MapLayer* layer, float dt) {
    if (status != STATUS_WALK) {
        return;
    }
    const float step = speedH * dt;
    // The height follows the slope: a step of 10 on a bridge of 0.1 radians raises the hero by
    // about 1 going right and lowers it by as much going left.
    const float rise = step * std::tan(bridgeRadian);
    if (dir == DIR_RIGHT) {
        setPosition(getPositionX() + step, getPositionY() + rise);
        layer->mapMoveLeft(dt, speedH);
    } else {
        setPosition(getPositionX() - step, getPositionY() - rise);
        layer->mapMoveRight(dt, speedH);
    }
    trailLight(step);
}

// A step is taken whole or not at all. A blocked hero keeps STATUS_WALK, and neither the map nor
// the light moves, so the camera can't drift away from it.
void Cat::walkOnGround(MapLayer* layer, TileMap* map, float dt) {
    if (status != STATUS_WALK) {
        return;
    }
    const float step = speedH * dt;
    if (dir == DIR_RIGHT) {
        if (Global::canWalkRight(map, this, step) && !Global::isItemBlockedRight(this, step)) {
            setPositionX(getPositionX() + step);
            layer->mapMoveLeft(dt, speedH);
            trailLight(step);
        }
    } else if (Global::canWalkLeft(map, this, step) && !Global::isItemBlockedLeft(this, step)) {
        setPositionX(getPositionX() - step);
        layer->mapMoveRight(dt, speedH);
        trailLight(step);
    }
}

// A frame either rises or falls, never both. With nothing overhead at 60 fps, a jump from 1700
// loses 75 per frame, rises for 23 frames and climbs about 335 units. The speed stops at exactly
// 0, and the following frame takes the falling branch.
void Cat::stepVertically(TileMap* map, float dt) {
    if (speedUp > 0) {
        const float rise = speedUp * dt;
        if (Global::canWalkUp(map, this, rise) && !Global::isItemBlockedUp(this, rise)) {
            setPositionY(getPositionY() + rise);
            speedUp = std::fmax(0.0f, speedUp - kSpeedChangePerFrame);
        } else {
            // The head hit something: the hero falls with the speed it had.
            speedDown = speedUp;
            speedUp = 0;
        }
        return;
    }
    const float fall = speedDown * dt;
    if (Global::canWalkDown(map, this, fall) && !Global::isItemBlockedDown(this, fall)) {
        // Must come before the move, because setAIR measures the respawn point from the place
        // where the hero leaves the ground.
        setAIR(true);
        setPositionY(getPositionY() - fall);
        speedDown += kSpeedChangePerFrame;
    } else {
        // A standing hero comes through here each frame, and both calls below return at once then.
        // A blocked fall isn't shortened: the hero stays where it is, and the low speed lets it
        // close a remaining gap in small steps.
        speedDown = kRestingFallSpeed;
        jumpCallback();
        setAIR(false);
    }
}

// The light's position is relative to the hero, so shifting it against the step cancels the hero's
// move: with a step of 5 to the right, a local x of -100 becomes -105. When it isn't shifted, the
// light is carried along at its present distance.
void Cat::trailLight(float step) {
    if (!light) {
        return;
    }
    const bool behind = light->isLightBeforeCat();
    const bool near = light->lightToCatDistance() < lightDistance;
    // The light keeps its place in the map until the hero is lightDistance past it.
    if (dir == DIR_RIGHT) {
        if (!behind || near) {
            light->setPositionX(light->getPositionX() - step);
        }
    } else if (behind || near) {
        light->setPositionX(light->getPositionX() + step);
    }
}

void Cat::setAIR(bool value) {
    if (value == inAir) {
        return;
    }
    // Set before the map test, so the flag is right even without a map. Only the change from
    // ground to air goes on to look for a respawn point.
    inAir = value;
    TileMap* map = tileMap();
    if (!value || !map) {
        return;
    }
    const float behind = dir == DIR_RIGHT ? -kReviveProbeBehind : kReviveProbeBehind;
    // For a hero at (1000, 300) facing right this is (860, 302): free at that height and solid 5
    // units below makes it the new respawn point. Otherwise the earlier point stays.
    const Vec2 probe = getPosition() + Vec2(behind, kReviveProbeUp);
    if (Global::posWalkDown(map, probe, 0) == kTileEmpty &&
        Global::posWalkDown(map, probe, kReviveGroundDepth) == kTileSolid) {
        revivePos = probe;
    }
}

// Each take-off spends one jump until jumpCallback refills them; walking off an edge spends none.
// A jump made in the air leaves the respawn point alone, since setAIR sees no change.
void Cat::jump() {
    if (jumpNum == 0) {
        return;
    }
    jumpNum -= 1;
    Global::playEffect(kJumpSound);
    setAIR(true);
    isJumping = true;
    cat->setToSetupPose();
    cat->clearTracks();
    speedUp = kJumpSpeed;
    // A bridge hero skips stepVertically, so the new upward speed would have no effect until the
    // bridge is left.
    if (onBridge) {
        setOnBridge(false);
    }
    cat->setAnimation(kBodyTrack, kAnimJump, false);
}

// Does nothing unless a jump is under way, so landing after a plain fall neither restarts the walk
// nor refills the jumps. The walk animation that setStatus held back in the air starts here.
void Cat::jumpCallback() {
    if (!isJumping) {
        return;
    }
    if (status == STATUS_WALK) {
        cat->setToSetupPose();
        cat->setAnimation(kBodyTrack, kAnimWalk, true);
        if (attackStatus == ATTACK_FREE) {
            cat->setAnimation(kArmTrack, kAnimWalkHand, true);
        }
    }
    isJumping = false;
    jumpNum = maxJumpNum;
}

// The physics body exists only while the hero is on a bridge; elsewhere the tile tests alone
// decide its moves.
void Cat::setOnBridge(bool value) {
    if (value == onBridge) {
        return;
    }
    if (value) {
        bridgeBody = PhysicsBody::createBox(kBridgeBoxSize, kBridgeBoxMaterial, kBridgeBoxOffset);
        // Keeps the box upright on a sloping bridge.
        bridgeBody->setRotationEnable(false);
        bridgeBody->setContactTestBitmask(kBridgeBoxContactMask);
        setPhysicsBody(bridgeBody);
    } else {
        dropBridgeBody();
        // The feet may have sunk into a solid tile at the end of the bridge.
        if (TileMap* map = tileMap()) {
            setPositionY(getPositionY() + Global::nodeFootUp(map, this));
        }
    }
    onBridge = value;
}

void Cat::dropBridgeBody() {
    if (!bridgeBody) {
        return;
    }
    removeFromPhysicsWorld();
    setPhysicsBody(nullptr);
    // Cleared so that later tests, such as the one for STATUS_HURT, don't reach for the removed
    // body.
    bridgeBody = nullptr;
}

// In radians, positive when the bridge climbs to the right, as walkOnBridge adds the rise on the
// way right.
void Cat::setBridgeRadian(float radian) {
    if (radian != bridgeRadian) {
        bridgeRadian = radian;
    }
}

// The lower order inside a door lets map children ordered between 6 and 13 cover the hero.
void Cat::setInDoor(bool value) {
    if (value == inDoor) {
        return;
    }
    const int z = value ? kInDoorZOrder : kOnMapZOrder;
    if (Node* parent = getParent()) {
        parent->reorderChild(this, z);
    } else {
        setLocalZOrder(z);
    }
    inDoor = value;
}

// Moves by a distance given in units, all of it or nothing, and takes the map along. The hero's
// status and direction play no part, and the light is carried with it.
void Cat::catMoveRight(float distance) {
    MapLayer* layer = mapLayer();
    TileMap* map = tileMap();
    // tileMap() goes through mapLayer(), so a map that isn't null means the layer isn't null
    // either.
    if (!map || !Global::canWalkRight(map, this, distance) || Global::isItemBlockedRight(this, distance)) {
        return;
    }
    setPositionX(getPositionX() + distance);
    layer->mapMoveLeft(distance);
}

void Cat::catMoveLeft(float distance) {
    MapLayer* layer = mapLayer();
    TileMap* map = tileMap();
    if (!map || !Global::canWalkLeft(map, this, distance) || Global::isItemBlockedLeft(this, distance)) {
        return;
    }
    setPositionX(getPositionX() - distance);
    layer->mapMoveRight(distance);
}

void Cat::catMoveRight(float dt, float speed) {
    MapLayer* layer = mapLayer();
    TileMap* map = tileMap();
    const float step = speed * dt;
    if (!map || !Global::canWalkRight(map, this, step) || Global::isItemBlockedRight(this, step)) {
        return;
    }
    setPositionX(getPositionX() + step);
    layer->mapMoveLeft(dt, speed);
}

void Cat::catMoveLeft(float dt, float speed) {
    MapLayer* layer = mapLayer();
    TileMap* map = tileMap();
    const float step = speed * dt;
    if (!map || !Global::canWalkLeft(map, this, step) || Global::isItemBlockedLeft(this, step)) {
        return;
    }
    setPositionX(getPositionX() - step);
    layer->mapMoveRight(dt, speed);
}

// Only the height changes: the jump and fall speeds stay as they are, and the map layer isn't
// told.
void Cat::catMoveUp(float distance) {
    TileMap* map = tileMap();
    if (!map || !Global::canWalkUp(map, this, distance) || Global::isItemBlockedUp(this, distance)) {
        return;
    }
    setPositionY(getPositionY() + distance);
}

void Cat::catMoveDown(float distance) {
    TileMap* map = tileMap();
    if (!map || !Global::canWalkDown(map, this, distance) || Global::isItemBlockedDown(this, distance)) {
        return;
    }
    setPositionY(getPositionY() - distance);
}

// Unlike catMoveRight, this asks neither tiles nor items, so the caller must know that the way is
// free. The hero moves even when there is no map layer.
void Cat::catMoveRight_1(float dt, float speed) {
    setPositionX(getPositionX() + speed * dt);
    if (MapLayer* layer = mapLayer()) {
        layer->mapMoveLeft(dt, speed);
    }
}

void Cat::catMoveLeft_1(float dt, float speed) {
    setPositionX(getPositionX() - speed * dt);
    if (MapLayer* layer = mapLayer()) {
        layer->mapMoveRight(dt, speed);
    }
}

void Cat::addHpProgress() {
    Sprite* frame = Sprite::createWithSpriteFrameName(kHpFrame);
    auto* bar = frame ? ProgressTimer::create(Sprite::createWithSpriteFrameName(kHpBarFrame)) : nullptr;
    if (!bar) {
        return;
    }
    addChild(frame);
    // Applies the pose once, so that the bounding box read next has the skeleton's real height
    // before the first frame.
    cat->update(0);
    frame->setPosition(0, cat->getBoundingBox().size.height + kHpBarGap);
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    // It shrinks toward its left end.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(ProgressTimer::kMaxPercentage);
    const Size& frameSize = frame->getContentSize();
    bar->setPosition(frameSize.width / 2, frameSize.height / 2);
    frame->addChild(bar, 0, kHpBarTag);
    // Points to the frame; the bar inside it is found by its tag. It is set only when both images
    // exist, and hpBar returns null otherwise.
    hpProgress = frame;
}

ProgressTimer* Cat::hpBar() const {
    return hpProgress ? dynamic_cast<ProgressTimer*>(hpProgress->getChildByTag(kHpBarTag)) : nullptr;
}

void Cat::changeHpProgress(float fromHp, float toHp) {
    ProgressTimer* bar = hpBar();
    if (!bar) {
        return;
    }
    // An earlier tween still running would go on writing its own percentage over the new one.
    bar->stopAllActions();
    const float full = ProgressTimer::kMaxPercentage;
    // The float parameters keep the division from being cut to a whole number: from 350 to 280
    // with a maximum of 350 runs from the full bar to 0.8 of it.
    bar->runAction(ProgressFromTo::create(kHpTweenSeconds, fromHp / maxHp * full, toHp / maxHp * full));
}

void Cat::setHpProgress(float value) {
    ProgressTimer* bar = hpBar();
    if (!bar) {
        return;
    }
    bar->stopAllActions();
    bar->setPercentage(value / maxHp * ProgressTimer::kMaxPercentage);
}

// Takes the new total, not the damage. A dead hero ignores it. A total of 0 or less is stored as 0
// and costs a life.
void Cat::setHp(int newHp) {
    if (newHp == hp || status == STATUS_DEAD) {
        return;
    }
    if (newHp > 0) {
        changeHpProgress(hp, newHp);
        if (status != STATUS_HURT) {
            setStatus(STATUS_HURT);
        }
        hp = newHp;
        return;
    }
    changeHpProgress(hp, 0);
    hp = 0;
    loseLife();
}

// Reached both by a fall below the map and by health at 0. With three lives, the first two losses
// respawn the hero and the third sets STATUS_DEAD.
void Cat::loseLife() {
    lifeNum -= 1;
    if (UILayer* ui = hud()) {
        ui->setLifeList(-1);
    }
    if (lifeNum > 0) {
        fallDown();
    } else {
        setStatus(STATUS_DEAD);
    }
}

void Cat::beatEffect(const Vec2& at, Node* attacker) {
    Node* map = getParent();
    Sprite* spark = map ? Sprite::createWithSpriteFrameName(sparkFrame(attacker)) : nullptr;
    if (!spark) {
        return;
    }
    spark->setScale(kSparkScale);
    spark->setPosition(at);
    // Added to the map and not to the hero, so the spark stays where the blow landed; the given
    // point is therefore in map coordinates.
    map->addChild(spark, kSparkZOrder);
    spark->runAction(Sequence::create(FadeOut::create(kSparkFadeSeconds), RemoveSelf::create()));
}

void Cat::fallDown() {
    if (bridgeBody) {
        // setOnBridge(false) isn't used here, since it would also lift the hero by the depth of
        // its feet in the ground.
        dropBridgeBody();
        onBridge = false;
    }
    // Set before the action starts, so update no longer moves the hero and doesn't count another
    // loss when it sinks below 0.
    isFallingOut = true;
    // The respawn sits between sinking and blinking: 0.6 seconds down, then the hero is put back
    // and blinks there for 0.4 seconds.
    runAction(Sequence::create(MoveTo::create(kSinkSeconds, Vec2(getPositionX(), kSinkY)),
                               CallFunc::create([this] { respawn(); }), Blink::create(kBlinkSeconds, kBlinks)));
}

// Health is refilled before appear, which draws the bar from it, and the attack status is freed
// before the standing status, which clears the arm track only when no attack runs.
void Cat::respawn() {
    returnToRevivePos();
    isFallingOut = false;
    hp = maxHp;
    clearCooldowns();
    releaseCages();
    setAttackStatus(STATUS_STAND, ATTACK_FREE);
    setStatus(STATUS_STAND);
    appear();
}

void Cat::showReviveLayer() {
    if (bridgeBody) {
        dropBridgeBody();
        onBridge = false;
    }
    // Stays set until reviveCat clears it, so a dead hero isn't moved by update meanwhile.
    isFallingOut = true;
    runAction(Sequence::create(MoveTo::create(kSinkSeconds, Vec2(getPositionX(), kSinkY)),
                               CallFunc::create([this] { openRevivePanel(); })));
    if (UserInfo::getInstance()->haveAD == 0) {
        AdviewAd::showInterAd_LM();
    }
}

void Cat::openRevivePanel() {
    // Done here, before the panel is made, which is why reviveCat doesn't repeat it.
    clearCooldowns();
    releaseCages();
    Scene* running = Director::getInstance()->getRunningScene();
    ReviveLayer* panel = running ? ReviveLayer::create(kRevivePanelType) : nullptr;
    if (!panel) {
        return;
    }
    running->addChild(panel, kRevivePanelZOrder, kRevivePanelTag);
    panel->moveIn();
}

// The status is still STATUS_DEAD here, so setStatus doesn't ignore the change to standing.
// lifeNum isn't touched; the next loss takes it lower still, and the test for more than 0 in
// loseLife covers negative counts too.
void Cat::reviveCat() {
    returnToRevivePos();
    isFallingOut = false;
    hp = maxHp;
    cat->setTimeScale(1);
    setAttackStatus(STATUS_STAND, ATTACK_FREE);
    setStatus(STATUS_STAND);
    appear();
    runAction(Blink::create(kBlinkSeconds, kBlinks));
}

void Cat::returnToRevivePos() {
    const float oldX = getPositionX();
    setPosition(revivePos);
    // A jump or fall from before the lost life must not carry on at the respawn point.
    speedUp = 0;
    speedDown = kRestingFallSpeed;
    if (MapLayer* layer = mapLayer()) {
        // The distance is positive when the hero is put back to the left: from 1000 to 860 it is
        // 140.
        layer->catchUpCamera(oldX - revivePos.x, lastDelta);
    }
}

void Cat::clearCooldowns() {
    MapLayer* layer = mapLayer();
    if (!layer) {
        return;
    }
    for (MagicProgress* cooldown : layer->magicBulletCDList) {
        cooldown->removeFromParent();
    }
    layer->magicBulletCDList.clear();
}

// Removes the cages at once, without the fade. The time is set to 0 so that isImprison doesn't
// start fading them later.
void Cat::releaseCages() {
    for (Sprite* cage : cages) {
        imprisonTime = 0;
        cage->removeFromParent();
    }
    cages.clear();
}

void Cat::appear() {
    setVisible(true);
    setHpProgress(hp);
}

// A new time replaces what is left of the old one and isn't added to it: with 2 seconds left, a
// call with 3 gives 3. The countdown also runs when the cage image is missing.
void Cat::setImprisonTime(float seconds) {
    if (seconds <= 0) {
        return;
    }
    imprisonTime = seconds;
    Sprite* cage = Sprite::createWithSpriteFrameName(kCageFrame);
    if (!cage) {
        return;
    }
    // It stands on the hero's feet and moves with it.
    cage->setAnchorPoint(Vec2(0.5f, 0));
    cage->setPosition(Vec2::ZERO);
    addChild(cage);
    cages.pushBack(cage);
}

// Above 0 the time is running, 0 means idle and below 0 means just run out. With 0.03 left and
// frames of 0.02, it goes to 0.01, then to -0.01, and the third frame starts the fade.
void Cat::isImprison(float dt) {
    if (imprisonTime > 0) {
        imprisonTime -= dt;
        return;
    }
    if (imprisonTime == 0) {
        return;
    }
    // The countdown went below 0 in the previous frame.
    imprisonTime = 0;
    for (Sprite* cage : cages) {
        // Each cage leaves the list from its own callback after the fade, so the loop never
        // changes the list it walks.
        cage->runAction(Sequence::create(FadeOut::create(kCageFadeSeconds), CallFuncN::create([this](Node* node) {
                                             Sprite* fading = static_cast<Sprite*>(node);
                                             fading->removeFromParent();
                                             cages.eraseObject(fading);
                                         })));
    }
}

void Cat::addNormalBullet(MagicBullet* bullet) { normalBullets.pushBack(bullet); }

void Cat::removeNormalBulletFromVector(MagicBullet* bullet) {
    if (bullet) {
        normalBullets.eraseObject(bullet);
    }
}

void Cat::addSpecialBullet(MagicSpecialBullet* bullet) { specialBullets.pushBack(bullet); }

void Cat::removeSpecialBulletFromVector(MagicSpecialBullet* bullet) {
    if (bullet) {
        specialBullets.eraseObject(bullet);
    }
}

bool Cat::isFlyingIntoFloor(const Node* shot, float radian, float dt) const {
    MapLayer* layer = mapLayer();
    TileMap* map = layer ? layer->getMap() : nullptr;
    if (!map) {
        return false;
    }
    // With radian 0 and a frame of 1/60 second, the probed point lies 40 units to the right. Tiles
    // are tested at that point, while the blocks below are tested against the shot's present box.
    const float reach = dt * kShotLookAheadSpeed;
    const Vec2 next = shot->getPosition() + Vec2(reach * std::cos(radian), reach * std::sin(radian));
    // Tile id 0 stands for an empty cell, so any other id on the play floor stops the shot.
    if (Global::convertPosToGid(map, UserInfo::getInstance()->getPlayFloor(), next) != 0) {
        return true;
    }
    const Rect box = shot->getBoundingBox();
    for (Node* block : layer->blocks) {
        if (block->getBoundingBox().intersectsRect(box)) {
            return true;
        }
    }
    return false;
}

// The walks go over copies: an ended shot leaves the list while the walk goes on.
void Cat::collisionNormalBulletAndFloor(float dt) {
    const Vector<MagicBullet*> bullets = normalBullets;
    for (size_t i = bullets.size(); i-- > 0;) {
        MagicBullet* bullet = bullets.at(i);
        if (isFlyingIntoFloor(bullet, bullet->getRadian(), dt)) {
            addSandEffect(bullet);
        }
    }
}

void Cat::collisionLightningBulletAndFloor(float dt) {
    const Vector<MagicSpecialBullet*> bolts = specialBullets;
    for (size_t i = bolts.size(); i-- > 0;) {
        MagicSpecialBullet* bolt = bolts.at(i);
        // Other special bullets, the stones among them, are left alone by this test.
        if (bolt->getMagicBulletType() == MagicSpecialBullet::TYPE_LIGHTNING &&
            isFlyingIntoFloor(bolt, bolt->getRadian(), dt)) {
            Global::enemyBulletEffect(bolt);
        }
    }
}

void Cat::addSandEffect(Node* bullet) {
    if (!bullet) {
        return;
    }
    // Leaving the list and the parent can drop the last references, so this one keeps the bullet
    // alive until both removals are done.
    bullet->retain();
    removeNormalBulletFromVector(dynamic_cast<MagicBullet*>(bullet));
    bullet->removeFromParent();
    bullet->release();
}

bool Cat::isCatBesideStone() const {
    const Rect box = getBoundingBox();
    const float probeX = box.getMaxX() + kStoneProbeGap;
    // Three points beyond the right edge, whichever way the hero faces. At (500, 100) they are x
    // 580 with y 340, 220 and 100, and one of them inside a stone is enough.
    const Vec2 probes[] = {Vec2(probeX, box.getMaxY()), Vec2(probeX, box.getMidY()), Vec2(probeX, box.getMinY())};
    for (size_t i = specialBullets.size(); i-- > 0;) {
        const MagicSpecialBullet* stone = specialBullets.at(i);
        if (stone->getMagicBulletType() != MagicSpecialBullet::TYPE_STONE) {
            continue;
        }
        const Rect stoneBox = stone->getBoundingBox();
        for (const Vec2& probe : probes) {
            if (stoneBox.containsPoint(probe)) {
                return true;
            }
        }
    }
    return false;
}

void Cat::createShadow() {
    Node* map = getParent();
    SkeletonData* data = map ? skeletonData() : nullptr;
    SkeletonNode* body = data ? SkeletonNode::createWithData(data) : nullptr;
    if (!body) {
        log("Cat: no shadow without the skeleton %s on a map", kCatKinds[catType - 1].skeleton);
        return;
    }
    hasShadow = true;
    shadow = body;
    // A child of the map and not of the hero, so it stays in place while the hero walks on.
    map->addChild(shadow, kShadowZOrder);
    shadow->setPosition(getPosition());
    shadow->setAnimation(kBodyTrack, kAnimStand, true);
    shadow->setOpacity(kShadowOpacity);
    Vec2 iconAt(0, kShadowIconLift);
    if (Sprite* icon = Sprite::createWithSpriteFrameName(kShadowIconFrame)) {
        // Half the width serves as the rise, so a square icon 60 across has its centre at 290 and
        // its lower edge at 260. The timer is placed on the same centre.
        iconAt.y += icon->getContentSize().width / 2;
        icon->setPosition(iconAt);
        shadow->addChild(icon);
    }
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName(kShadowTimerFrame));
    if (!timer) {
        return;
    }
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPosition(iconAt);
    shadow->addChild(timer);
    // When the 8 seconds are over, the shadow is removed together with the timer, which is its
    // child. Without a timer image the shadow has no time limit.
    timer->runAction(Sequence::create(ProgressFromTo::create(kShadowSeconds, kShadowTimerFull, kShadowTimerEmpty),
                                      CallFunc::create([this] { endShadow(); })));
}

// Also works when there is no shadow, and then only resets the flag.
void Cat::endShadow() {
    if (shadow) {
        shadow->removeFromParent();
    }
    shadow = nullptr;
    hasShadow = false;
}

// The hero keeps its state, its speeds and its air flag.
void Cat::destroyShadow() {
    if (!shadow) {
        hasShadow = false;
        return;
    }
    // Read before the hero is moved to the shadow, since the camera needs the distance between the
    // two places.
    const float oldX = getPositionX();
    const Vec2 target = shadow->getPosition();
    setPosition(target);
    if (MapLayer* layer = mapLayer()) {
        layer->catchUpCamera(oldX - target.x, lastDelta);
    }
    endShadow();
}

bool Cat::isShieldTouchedBy(const Rect& box) const {
    if (!guilder) {
        return false;
    }
    // The glider's height is relative to the hero, so it is added to the hero's: feet at 100 and a
    // glider at 120 put the centre at 220.
    return box.intersectsCircle(Vec2(getPositionX(), getPositionY() + guilder->getPositionY()), kShieldRadius);
}

// The flag keeps a second hit from starting the break again while its animation runs. hasGuilder
// stays true until endGuilder.
void Cat::destroyGuilder() {
    if (isGuilderBroken || !guilder) {
        return;
    }
    isGuilderBroken = true;
    guilder->stopAllActions();
    Animate* breaking = Animate::create(AnimationCache::getInstance()->getAnimation(ANIM_MOON_EFFECT));
    CallFunc* end = CallFunc::create([this] { endGuilder(); });
    // Without the animation the end callback runs alone, so the glider is still removed and its
    // flags are reset.
    if (breaking) {
        guilder->runAction(Sequence::create(breaking, end));
    } else {
        guilder->runAction(end);
    }
    Global::playEffect(kGuilderBreakSound);
}

void Cat::endGuilder() {
    hasGuilder = false;
    // Reset so that a later glider can be broken again.
    isGuilderBroken = false;
    if (guilder) {
        guilder->removeFromParent();
    }
    guilder = nullptr;
}

void Cat::addLightTipUpdate(float) {
    if (light) {
        light->addTip(kFirstTip);
    }
}

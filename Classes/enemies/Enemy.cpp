/*
 * Carries the behaviour that enemy kinds share: losing hit points, dying, paying gold, talking and
 * walking. A hit goes through reduceHp, which lowers hp, takes a beaten enemy out of the level's
 * list and tweens the bar; when the tween ends, becomeDead hands over to the kind, which can use
 * dieFlung to fling the enemy away and pay its gold. The level is looked up through the parent
 * node on each use, so steps that touch it are skipped while the enemy is off the tile map.
 */
#include "enemies/Enemy.h"

#include <cmath>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/ProgressFromTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Repeat.h"
#include "actions/RotateBy.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hud/DialogLabel.h"
#include "hud/UILayer.h"
#include "nodes/ProgressTimer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "skeleton/SkeletonNode.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const char* const kGoldSound = "sound/s026.mp3";

const char* const kSparkFrame = "m2004.png";
const float kSparkScale = 2;
const int kSparkZOrder = 12;
const float kSparkFadeSeconds = 0.15f;
// The spark's picture points 60 degrees off the shot's line.
const float kSparkTurnDegrees = 60;
const float kPi = 3.141592f;

const char* const kBarFrame = "u0206.png";
const char* const kBarFillFrame = "u0207.png";
const int kBarFillTag = 1;
const float kFullPercent = 100;
const float kBarTweenSeconds = 0.25f;
const float kDefaultBarRise = 30;

const float kFlingTurnSeconds = 0.2f;
const float kFlingTurnDegrees = 360;
const int kFlingTurns = 4;
const float kFlingSeconds = 0.8f;

constexpr int kLastOwnSpeaker = 4;
constexpr int kCommonSpeakType = 6;
// From the enemy's bottom left corner to the bubble's centre, less the box's height.
const Vec2 kBubbleOffset(-40, -35);

// A maxHp of zero or less gives 0 instead of a division by zero.
float percentOf(float value, int maxHp) { return maxHp > 0 ? value / static_cast<float>(maxHp) * kFullPercent : 0; }

}  // namespace

void Enemy::move(float) {}

void Enemy::collision(Node*) {}

Rect Enemy::boxInParent(const Rect& ownBox) const { return getNodeToParentTransform().apply(ownBox); }

Vec2 Enemy::pointInParent(const Vec2& ownPoint) const { return getNodeToParentTransform().apply(ownPoint); }

MapLayer* Enemy::level() const { return MapLayer::ofMap(getParent()); }

Cat* Enemy::levelHero() const {
    MapLayer* layer = level();
    return layer ? layer->getCat() : nullptr;
}

void Enemy::addHpProgress() {
    Sprite* bar = Sprite::createWithSpriteFrameName(kBarFrame);
    Sprite* fillPicture = Sprite::createWithSpriteFrameName(kBarFillFrame);
    ProgressTimer* fill = fillPicture ? ProgressTimer::create(fillPicture) : nullptr;
    // With either picture missing hpBar stays null, and reduceHp then applies its damage without a
    // tween.
    if (!bar || !fill) {
        return;
    }
    addChild(bar);
    bar->setPosition(Vec2::ZERO);
    bar->setVisible(false);
    fill->setType(ProgressTimer::Type::BAR);
    // Midpoint x 0 anchors the fill at its left end, and the change rate of (1, 0) lets only its
    // width follow the percentage.
    fill->setMidpoint(Vec2(0, 0.5f));
    fill->setBarChangeRate(Vec2(1, 0));
    fill->setPercentage(kFullPercent);
    bar->addChild(fill, 0, kBarFillTag);
    fill->setPosition(Vec2(bar->getContentSize().width / 2, bar->getContentSize().height / 2));
    hpBar = bar;
}

void Enemy::beatEffect(const Vec2& at, Node* cat, float radian) {
    Node* map = getParent();
    Sprite* spark = map ? Sprite::createWithSpriteFrameName(kSparkFrame) : nullptr;
    if (!spark) {
        return;
    }
    map->addChild(spark, kSparkZOrder);
    spark->setPosition(at);
    spark->setScale(kSparkScale);
    // The angle is turned from radians into degrees first: a radian of 0 gives 60 - 90 = -30, half
    // pi gives about -120.
    spark->setRotation(kSparkTurnDegrees - (radian * 180 / kPi + 90));
    // Mirrored at its full scale: an x-scale of -1 would draw it half as wide as facing right.
    auto* hero = Cat::ofNode(cat);
    if (hero && hero->getDir() == Cat::DIR_LEFT) {
        spark->setScaleX(-spark->getScaleX());
    }
    spark->runAction(Sequence::create(FadeOut::create(kSparkFadeSeconds), RemoveSelf::create()));
}

void Enemy::deadAction(float radian) {
    if (MapLayer* layer = level()) {
        layer->removeEnemyFromVector(this);
    }
    const float reach = Director::getInstance()->getWinSize().width;
    // Four turns of 0.2 s last as long as the 0.8 s flight, so the spin and the move end together
    // before RemoveSelf runs. The flight covers one window width along the angle.
    auto* spin = Repeat::create(RotateBy::create(kFlingTurnSeconds, kFlingTurnDegrees), kFlingTurns);
    auto* fling = MoveBy::create(kFlingSeconds, Vec2(reach * std::cos(radian), reach * std::sin(radian)));
    runAction(Sequence::create(Spawn::create(spin, fling), RemoveSelf::create()));
}

void Enemy::dieFlung(SkeletonNode* body, const char* cry) {
    body->setTimeScale(0);
    // This only starts the flight; the enemy keeps its parent until the flight ends, so
    // catGainEnemyGold below can still find the level.
    deadAction(hitRadian);
    if (cry) {
        Global::playEffect(cry);
    }
    catGainEnemyGold(gold);
}

void Enemy::catGainEnemyGold(int reward) {
    MapLayer* layer = level();
    if (!layer) {
        return;
    }
    rewardPaid = true;
    // The count goes up before the HUD is told, because the HUD shows the stored gold plus the
    // level's: 500 stored, 30 in the level and a reward of 20 show 550. Without a HUD the gold
    // still counts.
    layer->setGoldCount(layer->getGoldCount() + reward);
    Node* scene = layer->getParent();
    if (auto* ui = scene ? dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI)) : nullptr) {
        ui->modifyGold(UserInfo::getInstance()->getGold() + layer->getGoldCount());
    }
    Global::playEffect(kGoldSound);
}

void Enemy::speak(int speakerKind, int textId) {
    // Kinds 0 to 4 become types 1 to 5; -1 or 7 becomes type 6.
    const int type = speakerKind >= 0 && speakerKind <= kLastOwnSpeaker ? speakerKind + 1 : kCommonSpeakType;
    DialogLabel* bubble = DialogLabel::create(static_cast<DialogLabel::SPEAK_TYPE>(type), textId, false);
    if (!bubble) {
        return;
    }
    bubble->setPosition(kBubbleOffset.x, getBoundingBox().size.height + kBubbleOffset.y);
    addChild(bubble);
}

// Keeps no record of having spoken: each call within reach opens another bubble, so the caller has
// to stop calling after the first.
void Enemy::introduceWithin(float reach, int speakerKind, int textId) {
    const Cat* cat = levelHero();
    if (cat && getPositionX() - cat->getPositionX() <= reach) {
        speak(speakerKind, textId);
    }
}

bool Enemy::isSpeaking() const {
    for (Node* child : getChildren()) {
        if (dynamic_cast<DialogLabel*>(child)) {
            return true;
        }
    }
    return false;
}

// The bound is tested before the step, so the walk can overshoot by less than one step: heading
// left to 100 with step 3, an enemy at 101 moves to 98 and turns on the next call.
bool Enemy::patrolStep(bool headingLeft, float leftX, float rightX, float step) {
    if (headingLeft ? getPositionX() <= leftX : getPositionX() >= rightX) {
        return true;
    }
    setPositionX(getPositionX() + (headingLeft ? -step : step));
    return false;
}

bool Enemy::floorWalkStep(bool headingLeft, const Vec2& ledgeProbe, float depth, float step) {
    MapLayer* layer = level();
    const TileMap* map = layer ? layer->getMap() : nullptr;
    if (!map) {
        return false;
    }
    // Ledge and obstacles are both judged from the position before the step.
    const bool atLedge = Global::canPosWalkDown(map, ledgeProbe, depth);
    const bool open = headingLeft ? Global::canWalkLeft(map, this, step) && !Global::isItemBlockedLeft(this, step)
                                  : Global::canWalkRight(map, this, step) && !Global::isItemBlockedRight(this, step);
    if (open) {
        setPositionX(getPositionX() + (headingLeft ? -step : step));
    }
    return atLedge || !open;
}

void Enemy::reduceHp(float damage, const Vec2& barPosition) {
    const float oldPercent = percentOf(static_cast<float>(hp), maxHp);
    // Damage of at least hp empties the bar exactly, never below 0. With hp 30 of 40, damage 10
    // runs the bar from 75 to 50.
    const float newPercent = damage >= static_cast<float>(hp) ? 0 : percentOf(static_cast<float>(hp) - damage, maxHp);
    if (hpBar) {
        hpBar->setPosition(barPosition);
        hpBar->setVisible(true);
        hpBar->setScaleX(hpBarScaleX());
    }
    // The fraction is cut off: 10 less 2.5 leaves 7, and a remainder of 0.5 becomes 0, which
    // counts as beaten.
    hp = static_cast<int>(static_cast<float>(hp) - damage);
    if (hp < 1) {
        if (MapLayer* layer = level()) {
            layer->removeEnemyFromVector(this);
        }
    } else {
        becomeHurt();
    }
    Node* fill = hpBar ? hpBar->getChildByTag(kBarFillTag) : nullptr;
    auto afterTween = [this]() {
        if (hpBar) {
            hpBar->setVisible(false);
        }
        if (hp < 1) {
            becomeDead();
        }
    };
    // Without a bar becomeDead runs before reduceHp returns, so a caller must expect the enemy to
    // be in its dead state already.
    if (!fill) {
        afterTween();
        return;
    }
    // A second hit during the tween drops the earlier tween together with its pending callback, so
    // the bar is not hidden halfway and becomeDead is not run twice.
    fill->stopAllActions();
    fill->runAction(Sequence::create(ProgressFromTo::create(kBarTweenSeconds, oldPercent, newPercent),
                                     CallFunc::create(afterTween)));
}

// The box is in the tile map's space, so the enemy's own y is taken off: a top of 260 with the
// enemy at 200 puts the bar at 90.
Vec2 Enemy::hpBarPosition() const { return Vec2(0, getBoundingBox().getMaxY() - getPositionY() + kDefaultBarRise); }

float Enemy::hpBarScaleX() const { return hpBar ? hpBar->getScaleX() : 1; }

// The parent's reference may be the last one, so the list lets go first.
void Enemy::leaveLevel() {
    if (MapLayer* layer = level()) {
        layer->removeEnemyFromVector(this);
    }
    removeFromParent();
}

// The point must be in the tile map's space, like the hero's box. A hero level with it on the left
// gives pi.
float Enemy::angleToHero(const Cat* hero, const Vec2& from) {
    if (!hero) {
        return 0;
    }
    const Rect box = hero->getBoundingBox();
    return (Vec2(box.getMidX(), box.getMidY()) - from).getAngle();
}

SkeletonNode* Enemy::cachedSkeleton(const char* kind, const std::string& key) {
    SpineCache* cache = SpineCache::getInstance();
    SkeletonData* data = cache ? cache->getSkeletonDataFromCache(key) : nullptr;
    SkeletonNode* skeleton = data ? SkeletonNode::createWithData(data) : nullptr;
    if (!skeleton) {
        engine::log("%s: no skeleton %s", kind, key.c_str());
    }
    return skeleton;
}

// There is no left limit, so an enemy already behind the window also counts; one without a parent
// does not.
bool Enemy::hasComeIntoReach(float width) const {
    const Node* map = getParent();
    const float reach = Director::getInstance()->getWinSize().width + width;
    return map && map->convertToWorldSpace(getPosition()).x <= reach;
}

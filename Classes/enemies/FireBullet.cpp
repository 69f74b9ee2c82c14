/*
 * Runs the breath of fire of a boss from its first flame to its removal. breathe adds a column to
 * the boss's map and starts the actions that grow, swing, shrink and end it, while init schedules
 * the flicker and, on maps listed in kFloorFlames, a flame along the floor. Independently of those
 * actions, update measures the hero and his stones against the column's centre line each frame.
 * Burning stones carry their own actions, and endLife removes both the column and a floor flame.
 */
#include "enemies/FireBullet.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/ProgressFromTo.h"
#include "actions/Repeat.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hero/MagicSpecialBullet.h"
#include "nodes/Sprite.h"
#include "resources/AnimationCache.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

// The index runs from 0 to 2, so the frames are x1600.png to x1602.png.
const char* const kFrameFormat = "x160%d.png";
const int kFrameCount = 3;
const float kFlickerSeconds = 0.1f;

const float kLength = 940;
const float kFootShift = 100;
const float kDegreesToRadians = 3.141592f / 180;
const float kShieldWidth = 150;

// Growth and shrinking add up to a life of 2.0 s.
const float kGrowSeconds = 1.2f;
const float kSwingDegrees = 20;
const float kShrinkSeconds = 0.8f;
const int kZOrder = 7;
const int kTag = 15;
const int kFloorFlameTag = 103;

const float kStoneBurnSeconds = 3;
const float kStoneBurnScale = 0.1f;
const float kStoneFadeSeconds = 0.2f;

const char* const kFloorFlameFrame = "x1603.png";
const int kFloorFlameZOrder = 13;
const int kFloorFlameRepeats = 10;
const float kFloorFlameRunSeconds = 1.2f;
const Vec2 kFloorFlameRun(-350, 0);

// Where the floor lies below a boss's column, by play map; maps without a row have no flame.
struct FloorFlame {
    int mapId;
    float delay;
    float dx;
    float floorY;
};

// The delays are shorter than the column's 2.0 s, so the column is still on the map when its floor
// flame is due.
const FloorFlame kFloorFlames[] = {
    {4, 0.9f, -510, 400},
    {9, 0.9f, -510, 400},
    {6, 0.6f, -295, 400},
    {10, 0.6f, -295, 200},
};

const FloorFlame* floorFlameOfPlayMap() {
    // Without user data the map number becomes 0, which has no row, so there is simply no floor
    // flame.
    const UserInfo* user = UserInfo::getInstance();
    const int mapId = user ? user->getPlayMapId() : 0;
    for (const FloorFlame& flame : kFloorFlames) {
        if (flame.mapId == mapId) {
            return &flame;
        }
    }
    return nullptr;
}

Sprite* flameFrame(int index) {
    // Room for nine characters and the terminator, as in x1602.png; a longer format would be cut
    // by snprintf.
    char name[16];
    std::snprintf(name, sizeof(name), kFrameFormat, index);
    return Sprite::createWithSpriteFrameName(name);
}

}  // namespace

FireBullet* FireBullet::create() {
    auto* column = new (std::nothrow) FireBullet();
    if (column && column->init()) {
        column->autorelease();
        return column;
    }
    delete column;
    return nullptr;
}

bool FireBullet::init() {
    // Only the first frame is essential. One that is missing later in the flicker just leaves the
    // previous picture up.
    Sprite* first = flameFrame(0);
    if (!first || !initWithSprite(first)) {
        log("FireBullet: no flame frame");
        return false;
    }
    // With the anchor in the top right corner, setPosition places the column's upper end and the
    // rotation turns about it, which getFoot relies on.
    setAnchorPoint(Vec2(1, 1));
    frameIndex = 0;
    scheduleUpdate();
    schedule(&FireBullet::addAnimate, kFlickerSeconds);
    scheduleFloorFlame();
    return true;
}

void FireBullet::scheduleFloorFlame() {
    if (const FloorFlame* flame = floorFlameOfPlayMap()) {
        scheduleOnce(&FireBullet::fireOnFloor, flame->delay);
    }
}

// Needs a boss that is already on a map, since the column becomes its sibling and not its child;
// without a parent nothing happens, not even the sound.
FireBullet* FireBullet::breathe(Node* boss, const Breath& breath) {
    Node* map = boss->getParent();
    if (!map) {
        return nullptr;
    }
    Global::playEffect(breath.sound);
    FireBullet* column = create();
    if (!column) {
        return nullptr;
    }
    map->addChild(column, kZOrder, kTag);
    column->setPosition(boss->getPosition() + breath.offset);
    column->setType(Type::BAR);
    // The fixed point of the bar is its upper edge, so growth runs downward; the change rate below
    // limits the growth to the height.
    column->setMidpoint(Vec2(0.5f, 1));
    column->setBarChangeRate(Vec2(0, 1));
    column->setPercentage(kMaxPercentage);
    column->setRotation(breath.startRotation);
    // For the first 1.2 s the column grows and turns by 20 degrees. The fixed point then moves to
    // the lower edge, so that the 0.8 s of shrinking eats the column from the top, and endLife
    // follows.
    column->runAction(
        Sequence::create(Spawn::create(ProgressFromTo::create(kGrowSeconds, kMinPercentage, kMaxPercentage),
                                       RotateBy::create(kGrowSeconds, kSwingDegrees)),
                         CallFunc::create([column] { column->setMidpoint(Vec2(0.5f, 0)); }),
                         ProgressFromTo::create(kShrinkSeconds, kMaxPercentage, breath.endPercentage),
                         CallFunc::create([column] { column->endLife(); })));
    column->setEnemyBulletDamage(breath.damage);
    return column;
}

// Every column takes one floor flame with it, whichever it finds first.
void FireBullet::endLife() {
    Node* map = getParent();
    if (Node* flame = map->getChildByTag(kFloorFlameTag)) {
        flame->removeFromParentAndCleanup(true);
    }
    // Must stay last, as the map's reference may be the one that keeps the column alive.
    removeFromParent();
}

// At rotation 0 the foot is 100 px left of the position and 940 px below it. At 30 degrees the
// sine of 0.5 moves it to 570 px left and about 814 px below, so a growing rotation swings the
// foot to the left.
Vec2 FireBullet::getFoot() const {
    const float a = getRotation() * kDegreesToRadians;
    return Vec2(getPositionX() - kLength * std::sin(a) - kFootShift, getPositionY() - kLength * std::cos(a));
}

bool FireBullet::isIntersectStone(const Node* node) const {
    return Global::rectIntersectsLine(node->getBoundingBox(), getPosition(), getFoot());
}

// The hero is looked up through the map each frame, and without one nothing burns.
void FireBullet::update(float) {
    auto* layer = MapLayer::ofMap(getParent());
    Cat* cat = layer ? layer->getCat() : nullptr;
    if (!cat) {
        return;
    }
    // Standing beside a stone shelters the hero from the flame, but the stones themselves go on
    // burning.
    if (!cat->isCatBesideStone()) {
        burnHero(cat);
    }
    burnStones(cat);
}

// The first frame of a contact hurts, and so does every touchPeriod-th frame of it after.
void FireBullet::burnHero(Cat* cat) {
    if (cat->getGuilder()) {
        breakGlider(cat);
        return;
    }
    if (!isIntersectStone(cat)) {
        // Rearms the count, so the next contact hurts in its first frame.
        touchCount = touchPeriod;
        return;
    }
    if (touchCount == touchPeriod) {
        cat->setHp(cat->getHp() - damage);
        touchCount = 0;
    }
    ++touchCount;
}

// A broken glider leaves the count at 0, so the same contact does not hurt at once.
void FireBullet::breakGlider(Cat* cat) {
    const Rect box = getBoundingBox();
    // The shield is tested against an upright strip, 150 by 940 px from the lower left corner of
    // the column's box, and not against the slanted centre line.
    const Rect shield(box.getMinX(), box.getMinY(), kShieldWidth, kLength);
    if (cat->isShieldTouchedBy(shield)) {
        cat->destroyGuilder();
        touchCount = 0;
    }
}

// Nothing leaves the list inside this loop, because burnAway only starts an action. The stone
// stays listed for the whole burn, and the burnt mark keeps the following frames from starting it
// again.
void FireBullet::burnStones(Cat* cat) {
    for (size_t i = cat->specialBullets.size(); i-- > 0;) {
        MagicSpecialBullet* stone = cat->specialBullets.at(i);
        if (stone->getMagicBulletType() == MagicSpecialBullet::TYPE_STONE && !stone->isBurnt() &&
            isIntersectStone(stone)) {
            stone->setBurnt(true);
            burnAway(stone);
        }
    }
}

// The burn outlives the column: it runs on the stone itself.
void FireBullet::burnAway(MagicSpecialBullet* stone) {
    // The stone shrinks to a tenth over 3 s and fades for 0.2 s, so it is still a listed stone and
    // a block for 3.2 s after the fire has caught it.
    stone->runAction(Sequence::create(ScaleTo::create(kStoneBurnSeconds, kStoneBurnScale),
                                      FadeOut::create(kStoneFadeSeconds),
                                      CallFunc::create([stone] { removeBurntStone(stone); })));
}

// Out of the hero's stones and the level's blocks, then off the map.
void FireBullet::removeBurntStone(MagicSpecialBullet* stone) {
    // Found through the stone's parent, so this has to come before the stone is taken off the map.
    auto* layer = MapLayer::ofMap(stone->getParent());
    // The hero's list, the blocks and the map may each give up a reference below; this one keeps
    // the stone valid until the last of them is done.
    stone->retain();
    if (layer) {
        layer->getCat()->removeSpecialBulletFromVector(stone);
        layer->blocks.eraseObject(stone);
    }
    stone->removeFromParent();
    stone->release();
}

void FireBullet::addAnimate(float) {
    frameIndex = (frameIndex + 1) % kFrameCount;
    if (Sprite* frame = flameFrame(frameIndex)) {
        setSprite(frame);
    }
}

void FireBullet::fireOnFloor(float) {
    // Looked up again, since the schedule passes no row along.
    const FloorFlame* place = floorFlameOfPlayMap();
    Node* map = getParent();
    Sprite* flame = place && map ? Sprite::createWithSpriteFrameName(kFloorFlameFrame) : nullptr;
    if (!flame) {
        return;
    }
    map->addChild(flame, kFloorFlameZOrder, kFloorFlameTag);
    // Half the picture's height is added because the sprite is placed by its centre; a flame 80 px
    // high on a floor at 400 is centred at 440 and rests on the floor.
    flame->setPosition(getPositionX() + place->dx, flame->getContentSize().height / 2 + place->floorY);
    Animation* burning = AnimationCache::getInstance()->getAnimation(ANIM_N18_FIRE_FLOOR);
    if (!burning) {
        log("FireBullet: no animation %s", ANIM_N18_FIRE_FLOOR);
        // Without the animation the flame still runs its path, as a still picture.
        flame->runAction(MoveBy::create(kFloorFlameRunSeconds, kFloorFlameRun));
        return;
    }
    flame->runAction(Spawn::create(Repeat::create(Animate::create(burning), kFloorFlameRepeats),
                                   MoveBy::create(kFloorFlameRunSeconds, kFloorFlameRun)));
}

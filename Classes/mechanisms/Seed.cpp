/*
 * A short-lived sprite that waits, looks once for a place to grow a vine, then removes itself
 * whether or not it found one. The search reads the "bridge" objects of the level's tile map and
 * leaves its choice in start, end, dir and index, which the later growth step hands to Cane. So
 * canGrowCane must return true before growCane runs, and the seed must already be a child of the
 * map when the wait ends.
 */
#include "mechanisms/Seed.h"

#include <new>
#include <string>
#include <vector>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/RemoveSelf.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "base/Value.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hero/MagicAura.h"
#include "mechanisms/Cane.h"
#include "stage/MapLayer.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const char* const kSeedFrame = "m0015.png";
const float kWaitSeconds = 0.4f;
const float kFlySeconds = 0.5f;
const float kFlownScale = 0.3f;
const float kShrinkSeconds = 0.2f;
const float kFadeSeconds = 0.2f;
// Compared with a squared distance, which saves the root: an end 360 across and 480 up gives
// 129600 + 230400 = 360000 and is still in reach.
const float kReachSquared = 600 * 600;
const char* const kBridgeGroup = "bridge";
const char* const kSeedType = "seed";
// In risk mode these bridges belong to the bell tree and to the plate puzzle.
const char* const kPuzzleSources[] = {"musicTree", "button"};

// Where a vine starts (type), where it ends (partnerType) and the direction handed on to Cane.
struct Side {
    const char* type;
    const char* partnerType;
    int dir;
};

const Side kRightOfHero = {"left", "right", 0};
const Side kLeftOfHero = {"right", "left", 1};

using mapLayerShared::integerOf;
using mapLayerShared::textOf;

Vec2 pointOf(const ValueMap& object) {
    return Vec2(static_cast<float>(integerOf(object, "x")), static_cast<float>(integerOf(object, "y")));
}

bool isPuzzleBridge(const ValueMap& object) {
    const std::string source = textOf(object, "source");
    for (const char* puzzle : kPuzzleSources) {
        if (source == puzzle) {
            return true;
        }
    }
    return false;
}

// The result points into objects, so it is good only while that vector lives; the first match
// wins.
const ValueMap* partnerOf(const ValueVector& objects, int name, const char* type) {
    for (const Value& entry : objects) {
        if (entry.getType() == Value::Type::MAP && integerOf(entry.asValueMap(), "name") == name &&
            textOf(entry.asValueMap(), "type") == type) {
            return &entry.asValueMap();
        }
    }
    return nullptr;
}

}  // namespace

Seed* Seed::create() {
    auto* seed = new (std::nothrow) Seed();
    if (seed != nullptr && seed->init()) {
        seed->autorelease();
        return seed;
    }
    delete seed;
    return nullptr;
}

bool Seed::init() {
    if (!initWithSpriteFrameName(kSeedFrame)) {
        return false;
    }
    // The aura is optional: without it the seed still works.
    if (MagicAura* aura = MagicAura::create()) {
        const Size& size = getContentSize();
        aura->setPosition(size.width / 2, size.height / 2);
        addChild(aura);
    }
    scheduleOnce(&Seed::move, kWaitSeconds);
    return true;
}

void Seed::move(float) {
    if (canGrowCane()) {
        // The vine grows before RemoveSelf because growCane finds the level through the seed's
        // parent.
        runAction(Sequence::create(
            Spawn::create(MoveTo::create(kFlySeconds, start), ScaleTo::create(kFlySeconds, kFlownScale)),
            CallFunc::create([this]() { growCane(); }), FadeOut::create(kFadeSeconds), RemoveSelf::create()));
    } else {
        runAction(Sequence::create(ScaleTo::create(kShrinkSeconds, kFlownScale), FadeOut::create(kFadeSeconds),
                                   RemoveSelf::create()));
    }
}

// Only the hero's distance to an end counts; the seed's own place only picks the side.
bool Seed::canGrowCane() {
    auto* level = MapLayer::ofMap(getParent());
    Cat* hero = level ? level->getCat() : nullptr;
    if (!hero) {
        return false;
    }
    const bool riskMode = UserInfo::getInstance()->getGameMode() == UserInfo::MODE_RISK;
    // With the hero at 500 and the seed at 700 the search is for "left" ends; equal positions
    // count as right of the hero too.
    const Side& side = hero->getPositionX() <= getPositionX() ? kRightOfHero : kLeftOfHero;
    TileObjectGroup* group = level->getMap()->getObjectGroup(kBridgeGroup);
    const ValueVector objects = group ? group->getObjects() : ValueVector();
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        if ((riskMode && isPuzzleBridge(object)) || textOf(object, "type") != side.type ||
            pointOf(object).distanceSquared(hero->getPosition()) > kReachSquared) {
            continue;
        }
        const int name = integerOf(object, "name");
        const ValueMap* partner = partnerOf(objects, name, side.partnerType);
        const std::vector<CaneInfo>& sites = level->getCaneInfo();
        // The object's name doubles as its index into the cane sites, so it is checked here before
        // sites[name] is read below.
        if (!partner || name < 0 || static_cast<size_t>(name) >= sites.size()) {
            log("Seed: bridge end %d without its site or its other end skipped", name);
            continue;
        }
        start = pointOf(object);
        end = pointOf(*partner);
        dir = side.dir;
        index = name;
        // The first usable end decides: if its bridge has grown, the search stops with false and
        // does not try a farther one.
        return !sites[name].grown;
    }
    return false;
}

void Seed::growCane() { Cane::grow(MapLayer::ofMap(getParent()), kSeedType, index, start, end, dir); }

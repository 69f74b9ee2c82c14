/*
 * Builds a bridge between two points: a strip of repeated pieces rendered into one picture,
 * uncovered from the start point like a progress bar, and a separate physics edge to walk on. grow
 * is the way in; it checks the site, creates and places the strip, starts the growth, marks the
 * site as grown and adds the edge. The effects and the edge are children of the map, not of the
 * bridge, so they have to be taken down separately. For the seed type, update watches for the
 * bridge leaving the screen, and clearSite then undoes what grow set up.
 */
#include "mechanisms/Cane.h"

#include <cmath>
#include <new>

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/ProgressFromTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "actions/TargetedAction.h"
#include "base/Log.h"
#include "core/UserInfo.h"
#include "nodes/ParticleSystem.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsMaterial.h"
#include "scene/Director.h"
#include "stage/CaneInfo.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

const float kSegmentWidth = 200;
const float kStripHeight = 90;
// The picture hangs below the walking line, its upper edge on it while the bridge is level.
const float kHang = 45;
const float kGrowSpeed = 800;
const float kPi = 3.141592f;
const int kCaneZOrder = 6;
const int kEffectZOrder = 10;
const int kSupportZOrder = 10;
const int kFloorTag = 1;
const int kFloorContactBits = 16;
const PhysicsMaterial kFloorMaterial(1, 0, 1);
const float kFloorEdgeWidth = 1;
const char* const kGrowEffect = "Effect/004.plist";
const char* const kSeedType = "seed";

struct SegmentFrame {
    int maps[3];
    const char* frame;
};

const SegmentFrame kSegmentFrames[] = {
    {{1, 5, 0}, "m0014.png"}, {{2, 6, 0}, "m0127.png"},  {{3, 8, 0}, "m0241.png"},
    {{9, 0, 0}, "m0919.png"}, {{4, 7, 10}, "m0324.png"},
};

const char* segmentFrameOf(int mapId) {
    for (const SegmentFrame& entry : kSegmentFrames) {
        for (int map : entry.maps) {
            // Zeros only pad the table rows, so they must not match a map id of 0. A map that is
            // not listed gets no frame, which makes init fail and grow return null.
            if (map != 0 && map == mapId) {
                return entry.frame;
            }
        }
    }
    return nullptr;
}

ParticleSystem* addGrowEffect(TileMap* map, const Vec2& at) {
    ParticleSystem* effect = ParticleSystem::create(kGrowEffect);
    if (effect) {
        effect->setPosition(at);
        effect->setPositionType(ParticleSystem::PositionType::GROUPED);
        map->addChild(effect, kEffectZOrder);
    }
    return effect;
}

}  // namespace

Cane* Cane::create(const std::string& type, int index, const Vec2& start, const Vec2& end, int dir) {
    auto* cane = new (std::nothrow) Cane();
    if (cane != nullptr && cane->init(type, index, start, end, dir)) {
        cane->autorelease();
        return cane;
    }
    delete cane;
    return nullptr;
}

bool Cane::init(const std::string& kind, int site, const Vec2& from, const Vec2& to, int direction) {
    length = from.distance(to);
    type = kind;
    index = site;
    // The strip is cut over 200 px longer than the bridge: a length of 500 gives 4.5, so 4 pieces
    // and a strip of 800. renderStrip reads both count and stripSize, so they must be set before
    // it runs.
    count = static_cast<int>(length / kSegmentWidth + 2);
    stripSize = Size(kSegmentWidth * static_cast<float>(count), kStripHeight);
    Sprite* strip = renderStrip();
    if (!strip || !initWithSprite(strip)) {
        return false;
    }
    const Vec2 along = to - from;
    angle = std::atan2(along.y, along.x);
    start = from;
    end = to;
    dir = direction;
    scheduleUpdate();
    return true;
}

// Odd counts leave the row 100 px left of centre, as the pieces are laid by whole halves.
Sprite* Cane::renderStrip() const {
    const char* frame = segmentFrameOf(UserInfo::getInstance()->getPlayMapId());
    RenderTexture* target = frame ? RenderTexture::create(static_cast<int>(stripSize.width), kStripHeight) : nullptr;
    if (!target) {
        return nullptr;
    }
    const int segmentWidth = static_cast<int>(kSegmentWidth);
    Node* row = Node::create();
    for (int i = 0; i < count; ++i) {
        Sprite* segment = Sprite::createWithSpriteFrameName(frame);
        if (!segment) {
            return nullptr;
        }
        // Four pieces land at 300, 100, -100 and -300, centred on the row. Three land at 100, -100
        // and -300, leaving 100 px empty at the right end, which never shows because more than 200
        // px there stay covered.
        segment->setPosition(static_cast<float>(segmentWidth * (count / 2) - segmentWidth / 2 - segmentWidth * i), 0);
        row->addChild(segment);
    }
    row->setPosition(stripSize.width / 2, kStripHeight / 2);
    int drawCounter = 0;
    target->begin();
    row->visit(drawCounter);
    target->end();
    Sprite* picture = Sprite::createWithTexture(target->getSprite()->getTexture());
    if (picture) {
        // The rendered texture comes out upside down, so the flip sets the picture upright.
        picture->setFlippedY(true);
    }
    return picture;
}

// Expects the strip centred midway between the two points and slides it along the bridge until its
// near end meets the start. For a strip of 800 and a length of 500 the shift is 150, which puts
// the centre 250 + 150 = 400 px from the start, half the strip.
void Cane::adjustPosition() {
    const float shift = (stripSize.width - length) / 2;
    setPosition(getPosition() + Vec2(std::cos(angle), std::sin(angle)) * shift);
}

// Stores the two effects rather than returning them, so that clearSite can remove them;
// getPhySprite does the same for the support.
void Cane::getEffect(ParticleSystem* first, ParticleSystem* second) {
    startEffect = first;
    endEffect = second;
}

void Cane::getPhySprite(Sprite* support) { phySprite = support; }

// The share of the strip that covers the bridge, cut to a whole percent: 500 of 800 is 62.5, so
// 62.
int Cane::grownPercent() const { return static_cast<int>(length / stripSize.width * 100); }

float Cane::growSeconds() const { return length / kGrowSpeed; }

Cane* Cane::grow(MapLayer* level, const std::string& type, int index, const Vec2& start, const Vec2& end, int dir) {
    TileMap* map = level ? level->getMap() : nullptr;
    if (!map || index < 0 || static_cast<size_t>(index) >= level->getCaneInfo().size()) {
        log("Cane: no bridge site %d in this level", index);
        return nullptr;
    }
    Cane* cane = create(type, index, start, end, dir);
    if (!cane) {
        log("Cane: the %s bridge of site %d cannot be drawn", type.c_str(), index);
        return nullptr;
    }
    map->addChild(cane, kCaneZOrder);
    cane->setPosition(start.x + (end.x - start.x) / 2, start.y + (end.y - start.y) / 2 - kHang);
    cane->adjustPosition();
    // atan2 gives radians counter-clockwise while the node turns clockwise in degrees, hence the
    // minus: a bridge rising to the right at 45 degrees gets -45.
    cane->setRotation(-(cane->angle * 180 / kPi));
    cane->setType(ProgressTimer::Type::BAR);
    cane->setMidpoint(Vec2(0, 0.5f));
    cane->setBarChangeRate(Vec2(1, 0));
    cane->startGrowth(map);
    level->getCaneInfo()[index].grown = true;
    cane->getPhySprite(cane->addSupport(map));
    return cane;
}

void Cane::startGrowth(TileMap* map) {
    const Vec2 hanging(0, -kHang);
    ParticleSystem* first = addGrowEffect(map, start + hanging);
    ParticleSystem* second = addGrowEffect(map, start + hanging);
    // One duration serves both actions, so the second effect travels with the tip of the picture
    // while the first stays at the start. A length of 500 takes 0.625 seconds.
    const float seconds = growSeconds();
    FiniteTimeAction* uncover = ProgressFromTo::create(seconds, 0, static_cast<float>(grownPercent()));
    if (second) {
        runAction(Spawn::create(uncover, TargetedAction::create(second, MoveTo::create(seconds, end + hanging))));
    } else {
        runAction(uncover);
    }
    getEffect(first, second);
}

Sprite* Cane::addSupport(TileMap* map) {
    Sprite* support = Sprite::create();
    map->addChild(support, kSupportZOrder, kFloorTag);
    // At the map's origin the support's local coordinates equal the map's, so start and end can
    // serve as the edge's points unchanged. The edge has its full length at once, while the
    // picture is still being uncovered.
    support->setPosition(Vec2::ZERO);
    PhysicsBody* body = PhysicsBody::createEdgeSegment(start, end, kFloorMaterial, kFloorEdgeWidth);
    if (body) {
        body->setContactTestBitmask(kFloorContactBits);
        support->setPhysicsBody(body);
    } else {
        log("Cane: no walking line for bridge site %d", index);
    }
    return support;
}

void Cane::update(float) {
    // Other types are never removed here. The removing flag keeps later ticks from queueing a
    // second removal, and the parent is needed for the screen test.
    if (type != kSeedType || removing || !getParent()) {
        return;
    }
    if (isFarOffScreen()) {
        remove();
    }
}

// A bridge counts as gone only on the side it grew from, and only when its centre is a whole strip
// width past the edge: a rightward strip of 800 goes at x -800 or less. A vertical bridge never
// does.
bool Cane::isFarOffScreen() const {
    const float screenX = getParent()->convertToWorldSpace(getPosition()).x;
    const float width = stripSize.width;
    if (start.x < end.x) {
        return screenX <= -width;
    }
    if (start.x > end.x) {
        return screenX >= Director::getInstance()->getWinSize().width + width;
    }
    return false;
}

void Cane::remove() {
    removing = true;
    // clearSite has to run before RemoveSelf, because it finds the level through the bridge's
    // parent.
    runAction(Sequence::create(CallFunc::create([this]() { clearSite(); }), RemoveSelf::create()));
}

void Cane::clearSite() {
    auto* level = MapLayer::ofMap(getParent());
    // The index is checked again because create accepts any value; only grow tests it against the
    // level's sites.
    if (level && index >= 0 && static_cast<size_t>(index) < level->getCaneInfo().size()) {
        level->getCaneInfo()[index].grown = false;
    }
    for (Node* part : {static_cast<Node*>(startEffect), static_cast<Node*>(endEffect), static_cast<Node*>(phySprite)}) {
        if (part) {
            part->removeFromParent();
        }
    }
    startEffect = nullptr;
    endEffect = nullptr;
    phySprite = nullptr;
}

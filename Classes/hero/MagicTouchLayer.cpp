/*
 * Turns finished touch strokes into shots and spells. The stroke recognizer added in init reports
 * a kind, both end points and the bounds to gestureCallback, which fires a shot for wide line
 * strokes and then, if the hero's arm is free and the spell is learnt, hands the figure to its
 * draw method. Those methods work in tile map coordinates, add their node to the map and enter it
 * in the lists of the hero or the level. Doors, stones and the glider come in two steps, with an
 * action or a scheduled call finishing the work later. Such late steps look the level up again
 * through mapLayer.
 */
#include "hero/MagicTouchLayer.h"

#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "actions/CallFuncN.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "actions/TargetedAction.h"
#include "audio/AudioEngine.h"
#include "base/Value.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "gesture/CTouchManager.h"
#include "gesture/InputKind.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicBullet.h"
#include "hero/MagicProgress.h"
#include "hero/MagicSpecialBullet.h"
#include "mechanisms/CatHead.h"
#include "mechanisms/Door.h"
#include "mechanisms/Seed.h"
#include "mechanisms/Thorn.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"
#include "tilemap/TileObjectGroup.h"

using namespace engine;
using namespace FingerRecognizer;

namespace {

// Both limits are exclusive: a stroke exactly 100 wide fires no shot, and a seed figure exactly
// 200 high is refused.
const float kLeastBulletWidth = 100;
const float kLeastSeedHeight = 200;
// About 57.3. Stroke angles are kept in radians and grow counterclockwise, while setRotation takes
// clockwise degrees, so the angle is subtracted or negated where it is applied.
const float kDegreesPerRadian = 180 / 3.14159f;

// The values just pick the case in gestureCallback and index no table, so their order is free.
enum class Spell { SEED, CAT_HEAD, STAR, DOOR, STONE, HOURGLASS, MOON, LIGHTNING };

// Both ends belong to the range, which holds each kind numbered between them. Renumbering the
// input kinds can therefore move a figure to another spell without any change here.
struct SpellRow {
    int firstKind;
    int lastKind;
    Spell spell;
    // None for the cat head, the one figure that needs no learnt spell.
    std::optional<Global::MAGIC_TYPE> magic;
};
// Tested in order; the first row holding the kind decides.
const SpellRow kSpellRows[] = {
    {INPUT_SEED, INPUT_SEED_1R, Spell::SEED, Global::MAGIC_SEED},
    {INPUT_CAT, INPUT_CAT_3R, Spell::CAT_HEAD, std::nullopt},
    {INPUT_STAR, INPUT_STAR_4R, Spell::STAR, Global::MAGIC_STAR},
    {INPUT_DOOR, INPUT_DOOR_R, Spell::DOOR, Global::MAGIC_DOOR},
    {INPUT_STONE, INPUT_STONE_R, Spell::STONE, Global::MAGIC_STONE},
    {INPUT_HOURGLASS_LEFT, INPUT_HOURGLASS_RIGHT, Spell::HOURGLASS, Global::MAGIC_HOURGLASS},
    {INPUT_MOON_U_D, INPUT_MOON_D_U_R, Spell::MOON, Global::MAGIC_MOON},
    {INPUT_LIGHTNING_L_R_U, INPUT_LIGHTNING_R_L_U, Spell::LIGHTNING, Global::MAGIC_LIGHTNING},
};

// A kind in one of these two tables fires a shot, and the table decides which way the hero faces.
// The flight angle comes from the stroke's end points instead.
const int kRightwardLines[] = {INPUT_LEFT_TO_RIGHT_LINE, INPUT_LINE_DOWN_DIAGONAL_LTR, INPUT_LINE_UP_DIAGONAL_LTR};
const int kLeftwardLines[] = {INPUT_RIGHT_TO_LEFT_LINE, INPUT_LINE_DOWN_DIAGONAL_RTL, INPUT_LINE_UP_DIAGONAL_RTL};
// A lightning kind that is not listed here turns the hero left and starts the bolt on his left
// side.
const int kRightwardLightning[] = {INPUT_LIGHTNING_L_R_U, INPUT_LIGHTNING_D_U, INPUT_LIGHTNING_L_R,
                                   INPUT_LIGHTNING_L_R_D};

const int kBulletTag = 55;
const int kBulletZOrder = 11;
// Distance per second. The flight time is the window width divided by this, so a width of 1200 is
// crossed in half a second.
const float kBulletSpeed = 2400;
// Shots leave at the hero's paw.
const float kShotDrop = 10;
// Together with the drop this puts a level shot 110 above its starting height: 120 - 10.
const float kShotLift = 120;
// The bullet's picture points up and to the right.
const float kBulletPictureDegrees = 45;
// In these spells the cat type changes nothing but the choice of sound.
const int kStrongCatType = 5;
const char* const kStrongShotSound = "sound/s007.mp3";
const char* const kShotSound = "sound/s003.mp3";

const int kSeedZOrder = 10;
const char* const kSeedSounds[] = {"sound/s070.mp3", "sound/s032.mp3"};

// Half sides of two squares around the same centre; a point counts when it lies in the outer one
// but not in the inner one.
struct HeadRing {
    float outerHalf;
    float innerHalf;
};
// A stroke starting 200 to the right of the centre is taken, one starting 100 to the right is too
// close.
const HeadRing kHeadRing = {350, 150};
// The level under the falling thorn ceiling, whose heads are reached from further away.
const int kThornMap = 10;
const int kThornLevel = 4;
// The inner square grows as well: a start 200 from the centre, good for the usual ring, is refused
// here, while one 600 away is taken.
const HeadRing kThornLevelHeadRing = {800, 550};
const int kThornTag = 53;

const int kStarZOrder = 11;
const char* const kStarSound = "sound/s069.mp3";
const float kStarTipDelay = 1.6f;

const char* const kDoorLeft = "left";
const char* const kDoorRight = "right";
// Squared so that it can be compared with distanceSquared without a root. An end exactly 800 away
// is still within reach.
const float kDoorReachSquared = 800 * 800;
// The mark in the level's door flags for a pair that is open; an index with this value is passed
// over by drawDoor.
const int kDoorStanding = 1;
const int kPortalHolderZOrder = 10;
const int kDoorZOrder = 5;
const char* const kPortalEffect = "Effect/022.plist";
const float kPortalEffectScale = 2;
const float kPortalFlightSeconds = 0.5f;
// The effects end 180 above the two door ends, the left one 110 further left and the right one 110
// further right.
const Vec2 kPortalLeftOffset(-110, 180);
const Vec2 kPortalRightOffset(110, 180);
const char* const kDoorSound = "sound/s011.mp3";

// Half the side of the square tested for a stone, which is thus 190 wide and high.
const float kStoneHalf = 95;
const int kStonesStanding = 2;
const float kStoneFadeSeconds = 0.2f;
const char* const kStoneEffect = "Effect/007.plist";
const int kStoneEffectZOrder = 10;
const float kStoneEffectScale = 1.5f;
const float kStoneDelay = 0.2f;
const int kStoneTag = 2;
const int kStoneZOrder = 11;

const char* const kHourglassSound = "sound/s070.mp3";

const char* const kMoonEffect = "Effect/022.plist";
const int kMoonEffectZOrder = 10;
const float kMoonFlightSeconds = 0.2f;
const float kGliderLift = 120;
const char* const kMoonSounds[] = {"sound/s070.mp3", "sound/s010.mp3"};
const char* const kGliderFrame = "x0800.png";
const Vec2 kGliderOffset(0, 140);
const float kGliderTurnSeconds = 3;

const int kBoltTag = 32;
const int kBoltZOrder = 11;
const float kBoltSpeed = 2000;
const char* const kBoltSound = "sound/s069.mp3";
const char* const kStrongBoltSound = "sound/s004.mp3";
const char* const kBoltHitSound = "sound/s001.mp3";

// One lesson of the tutorial: the tip recorded as owned when the player manages the figure, and
// the tag of the hint node taken away at that moment.
struct Guide {
    int tip;
    int hintTag;
};
const Guide kBulletGuide = {62, 1};
const Guide kSeedGuide = {63, 2};
const Guide kStarGuide = {64, 3};
const Guide kCatHeadGuide = {65, 50};
// Tips shown after a lesson is done, unless the player owns them already. They go to the hero's
// light and are not recorded as owned here.
const int kSeedFollowUpTip = 8;
const int kStarFollowUpTip = 14;
// Tips are stored among the props from this number on: the seed lesson's tip 63 becomes prop 213.
const int kTipPropBase = 150;

// The array length is deduced from the argument, so a table can grow without a count to keep in
// step.
template <size_t N>
bool isOneOf(int kind, const int (&kinds)[N]) {
    for (int listed : kinds) {
        if (listed == kind) {
            return true;
        }
    }
    return false;
}

// Null means the kind belongs to no spell, and gestureCallback must test for that before it reads
// the row.
const SpellRow* spellRowOf(int kind) {
    for (const SpellRow& row : kSpellRows) {
        if (kind >= row.firstKind && kind <= row.lastKind) {
            return &row;
        }
    }
    return nullptr;
}

float windowWidth() { return Director::getInstance()->getWinSize().width; }

// The direction from the first point to the last, between -pi and pi. A stroke from (0, 0) to
// (100, 100) gives pi / 4, and one that ends where it began gives 0.
float strokeRadian(const Vec2& begin, const Vec2& end) { return std::atan2(end.y - begin.y, end.x - begin.x); }

// The point must be in the same coordinates as the hero's position, as the converted map points of
// the callers are. A point straight above or below him turns him right.
void faceToward(Cat* hero, const Vec2& point) {
    hero->setDir(hero->getPositionX() <= point.x ? Cat::DIR_RIGHT : Cat::DIR_LEFT);
}

// Keeps the hero's status and changes just the arm. Until the arm is ATTACK_FREE again
// gestureCallback casts no further spell.
void raiseArm(Cat* hero, Cat::ATTACK_STATUS arm) { hero->setAttackStatus(hero->getStatus(), arm); }

// The ring is square, and since containsPoint counts edges, its outer border belongs to it and its
// inner border does not. With halves 350 and 150, offsets of 350 and 151 to the right pass and 150
// fails; (300, 300) passes although it is some 424 away.
bool isOnRing(const Vec2& point, const Vec2& centre, const HeadRing& ring) {
    const Rect outer(centre.x - ring.outerHalf, centre.y - ring.outerHalf, 2 * ring.outerHalf, 2 * ring.outerHalf);
    const Rect inner(centre.x - ring.innerHalf, centre.y - ring.innerHalf, 2 * ring.innerHalf, 2 * ring.innerHalf);
    return outer.containsPoint(point) && !inner.containsPoint(point);
}

using mapLayerShared::integerOf;
using mapLayerShared::textOf;

Vec2 positionOf(const ValueMap& object) {
    return Vec2(static_cast<float>(integerOf(object, "x")), static_cast<float>(integerOf(object, "y")));
}

// The index is read from a map object's name, so it has to be checked before it touches the flags.
// With three flags, 0 to 2 pass, while -1 and 3 do not.
bool isDoorIndex(const std::vector<int>& flags, int index) {
    return index >= 0 && static_cast<size_t>(index) < flags.size();
}

// The other end of the pair; the origin when the group has none.
Vec2 otherDoorEnd(const ValueVector& objects, int index, const std::string& otherSide) {
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        // The two ends of a pair share the number in their name; the type tells the left one from
        // the right one.
        if (integerOf(object, "name") == index && textOf(object, "type") == otherSide) {
            return positionOf(object);
        }
    }
    return Vec2::ZERO;
}

// A missing effect file must not change what the flight does at its end, so a plain node
// makes the same flight in its place.
Node* flyingEffect(const char* file) {
    if (ParticleSystem* particles = ParticleSystem::create(file)) {
        return particles;
    }
    return Node::create();
}

// Runs at the end of a stone's fade. The level is found through the stone's parent, so this has to
// happen before the stone leaves the map. Both lists that fallStone filled are cleared here; a
// stone left in blocks would go on blocking a place where nothing stands. The cast holds because
// dropOldestStone passes nothing but a MagicSpecialBullet.
void removeStone(Node* stone) {
    auto* level = MapLayer::ofMap(stone->getParent());
    if (level) {
        level->blocks.eraseObject(stone);
        level->getCat()->removeSpecialBulletFromVector(static_cast<MagicSpecialBullet*>(stone));
    }
    stone->removeFromParent();
}

}  // namespace

MagicTouchLayer* MagicTouchLayer::create() {
    auto* layer = new (std::nothrow) MagicTouchLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Deleting null does nothing, so a failed allocation and a failed init can share this way out.
    delete layer;
    return nullptr;
}

bool MagicTouchLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // The casts turn this class's methods into the callback types of the manager. They may be
    // called just on an object that really is a MagicTouchLayer, which is why this layer is passed
    // along with them.
    CTouchManager* strokes = CTouchManager::create(
        CTouchManager::TOUCH_MAGIC, this, static_cast<CTouchManager::ClickCallback>(&MagicTouchLayer::clickCallback),
        static_cast<CTouchManager::GestureCallback>(&MagicTouchLayer::gestureCallback));
    // Without the manager no stroke would arrive, so the layer counts as not created.
    if (!strokes) {
        return false;
    }
    addChild(strokes);
    return true;
}

// A plain tap casts nothing; the manager still gets a method for it.
void MagicTouchLayer::clickCallback(int, Vec2) {}

// Finds the level anew on each call, through the parent scene and the map's tag. A result that is
// not null promises a hero and a tile map too, and the callers use both without testing them. Null
// comes back when the layer has no parent or when the level, the hero or the map is absent.
MapLayer* MagicTouchLayer::mapLayer() const {
    Node* scene = getParent();
    auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    return level && level->getCat() && level->getMap() ? level : nullptr;
}

// The arm state is read before the bullet, which raises the arm itself, so a figure drawn wide
// still casts.
void MagicTouchLayer::gestureCallback(int kind, Vec2 begin, Vec2 end, float minX, float maxX, float minY, float maxY) {
    MapLayer* level = mapLayer();
    if (!level || level->getCat()->isInDoor()) {
        return;
    }
    const Cat* hero = level->getCat();
    const Cat::STATUS status = hero->getStatus();
    const Cat::ATTACK_STATUS arm = hero->getAttackStatus();
    // Placed before the shot, so a hurt or dead hero neither shoots nor casts. A raised arm,
    // tested further down, holds back spells but not shots.
    if (status == Cat::STATUS_HURT || status == Cat::STATUS_DEAD) {
        return;
    }
    // Wide strokes of whatever kind go there; createNormalBullet itself sorts out which kinds are
    // lines.
    if (maxX - minX > kLeastBulletWidth) {
        createNormalBullet(kind, begin, end);
    }
    if (arm != Cat::ATTACK_FREE) {
        return;
    }
    const SpellRow* row = spellRowOf(kind);
    if (!row || (row->spell == Spell::SEED && !(maxY - minY > kLeastSeedHeight))) {
        return;
    }
    // The cat head's row carries no magic, so it skips this question and is open from the start.
    if (row->magic && !UserInfo::getInstance()->isMagicMaster(*row->magic)) {
        return;
    }
    // The fractions are cut off, as the draw methods take whole numbers: 310.9 becomes 310.
    const int right = static_cast<int>(maxX);
    const int left = static_cast<int>(minX);
    const int top = static_cast<int>(maxY);
    const int bottom = static_cast<int>(minY);
    switch (row->spell) {
        case Spell::SEED:
            drawSeed(right, left, top, bottom);
            break;
        case Spell::CAT_HEAD:
            drawCatHead(begin);
            break;
        case Spell::STAR:
            drawStar(right, left, top, bottom);
            break;
        case Spell::DOOR:
            drawDoor(right, left, top, bottom);
            break;
        case Spell::STONE:
            drawStone(right, left, top, bottom);
            break;
        case Spell::HOURGLASS:
            drawHourGlass();
            break;
        case Spell::MOON:
            drawMoon(right, left, top, bottom);
            break;
        case Spell::LIGHTNING:
            drawLightning(kind, begin, end);
            break;
    }
}

// The middle of the drawing's bounds, moved from world to tile map coordinates. The halving is
// done in whole numbers, so bounds of 101 and 204 give 101 + 103 / 2 = 152.
Vec2 MagicTouchLayer::drawingCentre(const TileMap* map, int maxX, int minX, int maxY, int minY) {
    const int x = minX + (maxX - minX) / 2;
    const int y = minY + (maxY - minY) / 2;
    return map->convertToNodeSpace(Vec2(static_cast<float>(x), static_cast<float>(y)));
}

// Clears the caller's own flag through the reference, so each lesson is completed once. The tip
// counts as owned in memory at once and is also stored when there is a database. The hint's parent
// is passed in because the cat head's hint hangs on the tile map and the others on this layer.
void MagicTouchLayer::completeGuide(bool& guide, int tip, Node* hintParent, int hintTag) {
    guide = false;
    UserInfo::getInstance()->ownedTips.push_back(tip);
    if (MySqlite* database = MySqlite::getInstance()) {
        // The pointer and the number are captured by value, so the change needs nothing that lives
        // in this call.
        database->storeChange([database, tip] { database->insertToProp(kTipPropBase + tip); });
    }
    hintParent->removeChildByTag(hintTag, true);
}

// Every call plays the shot sound, also when the kind fires nothing.
void MagicTouchLayer::createNormalBullet(int kind, Vec2 begin, Vec2 end) {
    MapLayer* level = mapLayer();
    const bool rightward = isOneOf(kind, kRightwardLines);
    if (level && (rightward || isOneOf(kind, kLeftwardLines))) {
        Cat* hero = level->getCat();
        TileMap* map = level->getMap();
        const Node* body = hero->getCat();
        // The body's position is relative to the hero, so it goes through world space into the
        // map's coordinates. Without a body the hero's own origin serves.
        const Vec2 from = map->convertToNodeSpace(hero->convertToWorldSpace(body ? body->getPosition() : Vec2::ZERO));
        const float radian = strokeRadian(begin, end);
        // A shot to the left leaves the lesson open, with its hint in place.
        if (rightward && isBulletGuide) {
            completeGuide(isBulletGuide, kBulletGuide.tip, this, kBulletGuide.hintTag);
        }
        hero->setDir(rightward ? Cat::DIR_RIGHT : Cat::DIR_LEFT);
        raiseArm(hero, Cat::ATTACK_FIRE);
        if (MagicBullet* bullet = MagicBullet::create(MagicBullet::BULLET_HERO, radian)) {
            map->addChild(bullet, kBulletZOrder);
            hero->addNormalBullet(bullet);
            bullet->setTag(kBulletTag);
            const float side = (hero->getContentSize().width + bullet->getContentSize().width) / 2;
            // The bullet starts beside the hero by half of both widths: 100 and 60 give 80. The
            // sine term raises an upward shot by half its length's height: at length 80 and 45
            // degrees about 28 is added to the fixed 110. A downward shot is lowered in the same
            // way.
            bullet->setPosition(rightward ? from.x + side : from.x - side,
                                from.y - kShotDrop + bullet->getBulletLength() / 2 * std::sin(radian) + kShotLift);
            // A level shot to the right gets 45 degrees, which lays the slanted picture flat; a
            // stroke rising at 45 degrees gets 0.
            bullet->setRotation(kBulletPictureDegrees - radian * kDegreesPerRadian);
            // The path is one window width long in each direction, because cosine and sine scale
            // the same length, so the speed does not depend on the angle. The callback holds this
            // layer, which has to live as long as the flight.
            const float width = windowWidth();
            bullet->runAction(Sequence::create(
                MoveBy::create(width / kBulletSpeed, Vec2(width * std::cos(radian), width * std::sin(radian))),
                CallFuncN::create([this](Node* flown) { removeNormalBullet(flown); })));
        }
    }
    Global::playEffect(UserInfo::getInstance()->getPlayCatType() == kStrongCatType ? kStrongShotSound : kShotSound);
}

// Ends the flight: the bullet leaves the hero's list before it leaves the map, so the list keeps
// no bullet that is gone from the level. If the level can't be found, the node is still removed.
void MagicTouchLayer::removeNormalBullet(Node* bullet) {
    if (MapLayer* level = mapLayer()) {
        level->getCat()->removeNormalBulletFromVector(dynamic_cast<MagicBullet*>(bullet));
    }
    bullet->removeFromParent();
}

// A seed has no cooldown and enters no list of the hero; the map alone holds it. The lesson is
// completed by the drawing itself, before the seed is made.
void MagicTouchLayer::drawSeed(int maxX, int minX, int maxY, int minY) {
    MapLayer* level = mapLayer();
    if (!level) {
        return;
    }
    Cat* hero = level->getCat();
    if (isSeedGuide) {
        completeGuide(isSeedGuide, kSeedGuide.tip, this, kSeedGuide.hintTag);
        if (!UserInfo::getInstance()->isTipOwn(kSeedFollowUpTip) && hero->light) {
            hero->light->addTip(kSeedFollowUpTip);
        }
    }
    const Vec2 at = drawingCentre(level->getMap(), maxX, minX, maxY, minY);
    Seed* seed = Seed::create();
    if (!seed) {
        return;
    }
    level->getMap()->addChild(seed, kSeedZOrder);
    seed->setPosition(at);
    faceToward(hero, at);
    raiseArm(hero, Cat::ATTACK_SPELL);
    for (const char* sound : kSeedSounds) {
        Global::playEffect(sound);
    }
}

// The stroke must begin on the ring around a head, as when the head is circled.
void MagicTouchLayer::drawCatHead(Vec2 begin) {
    MapLayer* level = mapLayer();
    if (!level || level->catHeads.empty()) {
        return;
    }
    TileMap* map = level->getMap();
    const UserInfo* user = UserInfo::getInstance();
    const bool underThorn = user->getPlayMapId() == kThornMap && user->getPlayLevelId() == kThornLevel;
    if (underThorn) {
        const auto* ceiling = dynamic_cast<const Thorn*>(map->getChildByTag(kThornTag));
        // Under the falling ceiling the heads do not answer until it has come down. If no thorn
        // carries the tag, nothing holds the spell back.
        if (ceiling && !ceiling->isArriveButtom()) {
            return;
        }
    }
    const HeadRing& ring = underThorn ? kThornLevelHeadRing : kHeadRing;
    const Vec2 at = map->convertToNodeSpace(begin);
    // The first head in list order whose ring holds the starting point is taken, even where rings
    // overlap.
    for (CatHead* head : level->catHeads) {
        if (!isOnRing(at, head->getHeadCenterPos(), ring)) {
            continue;
        }
        if (isCatHeadGuide) {
            completeGuide(isCatHeadGuide, kCatHeadGuide.tip, map, kCatHeadGuide.hintTag);
        }
        Cat* hero = level->getCat();
        faceToward(hero, at);
        raiseArm(hero, Cat::ATTACK_SPELL);
        head->disappear();
        // Leaving right after disappear also ends the walk over catHeads, so the loop does not
        // depend on that list staying unchanged.
        return;
    }
}

void MagicTouchLayer::drawStar(int maxX, int minX, int maxY, int minY) {
    MapLayer* level = mapLayer();
    if (!level || !level->canDrawMagicBullet(MagicProgress::PROGRESS_STAR)) {
        return;
    }
    const Vec2 at = drawingCentre(level->getMap(), maxX, minX, maxY, minY);
    MagicSpecialBullet* vortex = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_STAR);
    if (!vortex) {
        return;
    }
    level->getMap()->addChild(vortex);
    Global::playEffect(kStarSound);
    Cat* hero = level->getCat();
    faceToward(hero, at);
    raiseArm(hero, Cat::ATTACK_SPELL);
    vortex->setPosition(at);
    vortex->setLocalZOrder(kStarZOrder);
    hero->addSpecialBullet(vortex);
    // The cooldown starts once the vortex exists and is in the hero's list; a drawing that made
    // none costs the player nothing.
    level->addMagicBulletCD(MagicProgress::PROGRESS_STAR);
    if (isStarGuide) {
        completeGuide(isStarGuide, kStarGuide.tip, this, kStarGuide.hintTag);
        if (!UserInfo::getInstance()->isTipOwn(kStarFollowUpTip)) {
            scheduleOnce(&MagicTouchLayer::starTip, kStarTipDelay);
        }
    }
}

// Called 1.6 seconds after the star, so the level and the hero's light are looked up afresh and
// may be absent by then.
void MagicTouchLayer::starTip(float) {
    MapLayer* level = mapLayer();
    if (level && level->getCat()->light) {
        level->getCat()->light->addTip(kStarFollowUpTip);
    }
}

// One pair per stroke: the first unopened end of the drawing's side within reach of the hero.
void MagicTouchLayer::drawDoor(int maxX, int minX, int maxY, int minY) {
    MapLayer* level = mapLayer();
    TileObjectGroup* group = level ? level->getMap()->getObjectGroup(UserInfo::getInstance()->getPlayDoor()) : nullptr;
    if (!group) {
        return;
    }
    Cat* hero = level->getCat();
    const Vec2 at = drawingCentre(level->getMap(), maxX, minX, maxY, minY);
    // The hero uses the end nearer to him and the drawing shows where he wants to go. With him at
    // x 500 and a drawing at x 700 the search is for left ends, and the right end of the same pair
    // becomes the far one.
    const bool towardRight = hero->getPositionX() <= at.x;
    const std::string side = towardRight ? kDoorLeft : kDoorRight;
    const std::string otherSide = towardRight ? kDoorRight : kDoorLeft;
    const ValueVector objects = group->getObjects();
    std::vector<int>& flags = level->getDoorInfo();
    for (const Value& entry : objects) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        const int index = integerOf(object, "name");
        if (!isDoorIndex(flags, index) || flags[index] == kDoorStanding) {
            continue;
        }
        const Vec2 end = positionOf(object);
        // For a hero at (500, 100) and an end at (1100, 500) the sum is 360000 + 160000 = 520000,
        // below the limit of 640000, so the end is in reach.
        if (textOf(object, "type") != side || end.distanceSquared(hero->getPosition()) > kDoorReachSquared) {
            continue;
        }
        const Vec2 other = otherDoorEnd(objects, index, otherSide);
        // Standing doors go after a fitting end has been found, so a stroke that matches nothing
        // leaves them as they are.
        removeStandingDoors(level);
        // Back from near and far to left and right, the order createDoor expects whichever side
        // the hero stands on.
        const Vec2 left = towardRight ? end : other;
        const Vec2 right = towardRight ? other : end;
        // The holder sits at the map's origin, so its children use map coordinates unchanged. It
        // runs the whole sequence for both effects, which lets one callback follow when both have
        // arrived, and removing it removes them too.
        Node* holder = Node::create();
        level->getMap()->addChild(holder, kPortalHolderZOrder);
        holder->setPosition(Vec2::ZERO);
        Node* toLeft = flyingEffect(kPortalEffect);
        Node* toRight = flyingEffect(kPortalEffect);
        for (Node* effect : {toLeft, toRight}) {
            holder->addChild(effect);
            effect->setPosition(at);
            effect->setScale(kPortalEffectScale);
        }
        holder->runAction(Sequence::create(
            Spawn::create(
                TargetedAction::create(toLeft, MoveTo::create(kPortalFlightSeconds, left + kPortalLeftOffset)),
                TargetedAction::create(toRight, MoveTo::create(kPortalFlightSeconds, right + kPortalRightOffset))),
            CallFuncN::create([this, index, left, right](Node* flown) { createDoor(flown, index, left, right); })));
        hero->setDir(towardRight ? Cat::DIR_RIGHT : Cat::DIR_LEFT);
        raiseArm(hero, Cat::ATTACK_SPELL);
        Global::playEffect(kDoorSound);
        return;
    }
}

void MagicTouchLayer::removeStandingDoors(MapLayer* level) { level->removeDoors(); }

// Runs when both effects have landed. The ends are already map points, so the door node itself
// stays at the origin. The pair is marked as standing just when a door was made; otherwise it can
// be drawn again. The holder goes in either case.
void MagicTouchLayer::createDoor(Node* holder, int index, Vec2 left, Vec2 right) {
    MapLayer* level = mapLayer();
    Door* door = level ? Door::create(index, left, right) : nullptr;
    if (door) {
        level->getMap()->addChild(door, kDoorZOrder);
        door->setPosition(Vec2::ZERO);
        level->doors.pushBack(door);
        std::vector<int>& flags = level->getDoorInfo();
        if (isDoorIndex(flags, index)) {
            flags[index] = kDoorStanding;
        }
    }
    holder->removeFromParent();
}

// Box tests include the edges.
bool MagicTouchLayer::isStonePlaceFree(const MapLayer* level, const Vec2& centre) const {
    // The place is judged by the four corners of the stone's square. For a centre of (500, 300)
    // they lie at x 405 and 595 and y 205 and 395. One corner in a floor tile, a block, the hero
    // or an enemy refuses the place.
    const Vec2 corners[] = {
        Vec2(centre.x - kStoneHalf, centre.y + kStoneHalf),
        Vec2(centre.x + kStoneHalf, centre.y + kStoneHalf),
        Vec2(centre.x - kStoneHalf, centre.y - kStoneHalf),
        Vec2(centre.x + kStoneHalf, centre.y - kStoneHalf),
    };
    const std::string floor = UserInfo::getInstance()->getPlayFloor();
    for (const Vec2& corner : corners) {
        // A gid of 0 means that the cell holds no tile.
        if (Global::convertPosToGid(level->getMap(), floor, corner) != 0) {
            return false;
        }
    }
    auto anyCornerIn = [&corners](const Rect& box) {
        for (const Vec2& corner : corners) {
            if (box.containsPoint(corner)) {
                return true;
            }
        }
        return false;
    };
    // Stones that have fallen are among the blocks, so a new one can't be set with a corner inside
    // an older one.
    for (const Node* block : level->blocks) {
        if (anyCornerIn(block->getBoundingBox())) {
            return false;
        }
    }
    if (anyCornerIn(level->getCat()->getBoundingBox())) {
        return false;
    }
    for (const Enemy* enemy : level->enemies) {
        if (anyCornerIn(enemy->getBoundingBox())) {
            return false;
        }
    }
    return true;
}

// With the new stone at most three stand: beyond that the oldest fades away.
void MagicTouchLayer::dropOldestStone(MapLayer* level) {
    MagicSpecialBullet* oldest = nullptr;
    int stones = 0;
    for (MagicSpecialBullet* bullet : level->getCat()->specialBullets) {
        if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STONE) {
            // Keeps the first stone met in the hero's list, which counts as the oldest; later ones
            // just raise the count.
            oldest = oldest ? oldest : bullet;
            ++stones;
        }
    }
    // With three standing, 3 > 2 and one fades, leaving two and the new one. With two standing
    // nothing goes. The test also ensures that a stone was found. The fading stone stays in both
    // lists until removeStone.
    if (stones > kStonesStanding) {
        oldest->runAction(Sequence::create(FadeOut::create(kStoneFadeSeconds), CallFuncN::create(removeStone)));
    }
}

// The place is tested now; the stone falls there a moment later.
void MagicTouchLayer::drawStone(int maxX, int minX, int maxY, int minY) {
    MapLayer* level = mapLayer();
    if (!level) {
        return;
    }
    const Vec2 at = drawingCentre(level->getMap(), maxX, minX, maxY, minY);
    if (!isStonePlaceFree(level, at)) {
        return;
    }
    // After the test of the place, so a refused drawing costs no standing stone.
    dropOldestStone(level);
    if (ParticleSystem* dust = ParticleSystem::create(kStoneEffect)) {
        level->getMap()->addChild(dust, kStoneEffectZOrder);
        dust->setPosition(at);
        dust->setScale(kStoneEffectScale);
        dust->setAutoRemoveOnFinish(true);
    }
    // The scheduled method receives nothing but the elapsed time, so the place reaches fallStone
    // through this member.
    stonePos = at;
    scheduleOnce(&MagicTouchLayer::fallStone, kStoneDelay);
}

// Second half of drawStone. The hero turns and raises his arm here, together with the stone's
// appearance and not with the stroke.
void MagicTouchLayer::fallStone(float) {
    MapLayer* level = mapLayer();
    MagicSpecialBullet* stone = level ? MagicSpecialBullet::create(MagicSpecialBullet::TYPE_STONE) : nullptr;
    if (!stone) {
        return;
    }
    level->getMap()->addChild(stone);
    Cat* hero = level->getCat();
    faceToward(hero, stonePos);
    raiseArm(hero, Cat::ATTACK_SPELL);
    stone->setPosition(stonePos);
    stone->setLocalZOrder(kStoneZOrder);
    stone->setTag(kStoneTag);
    hero->addSpecialBullet(stone);
    // The stone is kept in two lists: the hero's, from which dropOldestStone counts, and the
    // level's blocks, which make it an obstacle. Whoever removes a stone has to clear both, as
    // removeStone does.
    level->blocks.pushBack(stone);
}

// While a shadow stands the hourglass brings the hero back to it, free of the cooldown.
void MagicTouchLayer::drawHourGlass() {
    MapLayer* level = mapLayer();
    if (!level) {
        return;
    }
    Cat* hero = level->getCat();
    // Has to come before the cooldown test: making the shadow started the cooldown, and behind
    // that test the way back would be closed while it runs.
    if (hero->hasShadow) {
        hero->destroyShadow();
        return;
    }
    if (!level->canDrawMagicBullet(MagicProgress::PROGRESS_HOURGLASS)) {
        return;
    }
    // A shadow that cannot be made casts nothing: no arm, no sound, no cooldown.
    hero->createShadow();
    if (!hero->hasShadow) {
        return;
    }
    raiseArm(hero, Cat::ATTACK_SPELL);
    Global::playEffect(kHourglassSound);
    level->addMagicBulletCD(MagicProgress::PROGRESS_HOURGLASS);
}

// A glider on its way or in place refuses another.
void MagicTouchLayer::drawMoon(int maxX, int minX, int maxY, int minY) {
    MapLayer* level = mapLayer();
    if (!level || !level->canDrawMagicBullet(MagicProgress::PROGRESS_MOON)) {
        return;
    }
    Cat* hero = level->getCat();
    if (hero->hasGuilder) {
        return;
    }
    // Set at the start of the flight because hero->guilder stays unset until createGuilder runs
    // 0.2 seconds later.
    hero->hasGuilder = true;
    const Vec2 at = drawingCentre(level->getMap(), maxX, minX, maxY, minY);
    Node* moon = flyingEffect(kMoonEffect);
    moon->setPosition(at);
    moon->setLocalZOrder(kMoonEffectZOrder);
    level->getMap()->addChild(moon);
    // The target is fixed now, 120 above the hero's present place. He may walk on meanwhile, as
    // the glider is hung on him and not on this point.
    moon->runAction(Sequence::create(MoveTo::create(kMoonFlightSeconds, hero->getPosition() + Vec2(0, kGliderLift)),
                                     CallFuncN::create([this](Node* arrived) { createGuilder(arrived); })));
    for (const char* sound : kMoonSounds) {
        Global::playEffect(sound);
    }
    faceToward(hero, at);
    raiseArm(hero, Cat::ATTACK_SPELL);
    level->addMagicBulletCD(MagicProgress::PROGRESS_MOON);
}

// Without its picture no glider comes, and none is awaited any more.
void MagicTouchLayer::createGuilder(Node* particle) {
    if (MapLayer* level = mapLayer()) {
        Cat* hero = level->getCat();
        if (Sprite* glider = Sprite::createWithSpriteFrameName(kGliderFrame)) {
            hero->guilder = glider;
            // As a child of the hero the glider follows him, and its offset is counted from his
            // origin.
            hero->addChild(glider);
            glider->setPosition(kGliderOffset);
            // One full turn in three seconds, 120 degrees a second, repeated for as long as the
            // glider stays.
            glider->runAction(RepeatForever::create(RotateBy::create(kGliderTurnSeconds, 360)));
        } else {
            hero->hasGuilder = false;
        }
    }
    particle->removeFromParent();
}

// Works like the shot, but has a cooldown, belongs to the hero's special bullets and starts from
// his own position instead of his body's.
void MagicTouchLayer::drawLightning(int kind, Vec2 begin, Vec2 end) {
    MapLayer* level = mapLayer();
    if (!level || !level->canDrawMagicBullet(MagicProgress::PROGRESS_LIGHTNING)) {
        return;
    }
    const float radian = strokeRadian(begin, end);
    MagicSpecialBullet* bolt = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_LIGHTNING);
    if (!bolt) {
        return;
    }
    Cat* hero = level->getCat();
    level->getMap()->addChild(bolt, kBoltZOrder, kBoltTag);
    hero->addSpecialBullet(bolt);
    // The bolt keeps the stroke's angle in radians beside the rotation in degrees set below.
    bolt->setRadian(radian);
    Global::playEffect(kBoltSound);
    Global::playEffect(UserInfo::getInstance()->getPlayCatType() == kStrongCatType ? kStrongBoltSound : kBoltHitSound);
    const bool rightward = isOneOf(kind, kRightwardLightning);
    hero->setDir(rightward ? Cat::DIR_RIGHT : Cat::DIR_LEFT);
    raiseArm(hero, Cat::ATTACK_SPELL);
    const float side = (hero->getContentSize().width + bolt->getContentSize().width) / 2;
    const Vec2& from = hero->getPosition();
    // The bolt's length is its width, as its picture lies flat. At width 200 and 30 degrees upward
    // the start is raised by 100 * 0.5 = 50, to 160 above the hero's position.
    bolt->setPosition(rightward ? from.x + side : from.x - side,
                      from.y - kShotDrop + bolt->getContentSize().width / 2 * std::sin(radian) + kShotLift);
    // The picture already points right, so no 45 degrees are added as for the bullet: a stroke
    // rising at 30 degrees gives -30.
    bolt->setRotation(-radian * kDegreesPerRadian);
    const float width = windowWidth();
    bolt->runAction(
        Sequence::create(MoveBy::create(width / kBoltSpeed, Vec2(width * std::cos(radian), width * std::sin(radian))),
                         CallFuncN::create([this](Node* flown) { removeLightningBullet(flown); })));
    level->addMagicBulletCD(MagicProgress::PROGRESS_LIGHTNING);
}

// The bolt shares the hero's special list with stars and stones, so it is taken out there, before
// the map lets go of it. It was not among the blocks, so that list needs no change.
void MagicTouchLayer::removeLightningBullet(Node* bolt) {
    if (MapLayer* level = mapLayer()) {
        level->getCat()->removeSpecialBulletFromVector(dynamic_cast<MagicSpecialBullet*>(bolt));
    }
    bolt->removeFromParent();
}

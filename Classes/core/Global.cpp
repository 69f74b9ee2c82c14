/*
 * Holds the game's shared helpers: random draws, tile row styling, date and time text, toasts, and
 * the probes behind walking and falling. A tile probe turns a node's box into a few points, each
 * point into a cell and its gid, and the gid into a kind through the table of the map being
 * played; an item probe tests such points against the level's blocks. Enemy shots end here too,
 * exploding by tag before they leave their list and the map. The draws share the lrand48 sequence,
 * so setSrand belongs before them. Between calls, the last play floor layer is kept.
 */
#include "core/Global.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iterator>
#include <limits>

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/ProgressFromTo.h"
#include "actions/RemoveSelf.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "audio/AudioEngine.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/TipLayer.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "resources/AnimationCache.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

// lrand48 draws from [0, 2^31).
constexpr double kRandRange = 2147483648.0;
// Keeps the seed below 10^9, which fits a long even where that has 32 bits. The remainder starts
// over after 10^9 ms, about 11.6 days.
constexpr int64_t kSeedModulus = 1000000000;

const Color3B kDarkerColor(120, 120, 120);
constexpr float kDarkerScale = 0.8f;
const Color3B kBlackColor(70, 70, 70);
constexpr float kBlackScale = 0.6f;
// A tile flips when randInt(0, kFlipDraws) is at most kFlipMaxDraw: 5 chances in 11.
constexpr int kFlipDraws = 11;
constexpr int kFlipMaxDraw = 4;

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

struct BallTime {
    int mapId;
    // kAnyLevel matches every level of the map.
    int levelId;
    // Three balls up to this play time, two up to this time plus the margin, one beyond.
    int threeBallSeconds;
    int twoBallMargin;
};
constexpr int kAnyLevel = 0;
// Searched from the top, and the first match wins, so the level 6 rows of maps 3 and 8 must stay
// ahead of the same maps' kAnyLevel rows. Map 3 thus allows 480 s for three balls on level 6 and
// 300 s on its other levels.
constexpr BallTime kBallTimes[] = {
    {1, 1, 150, 90},          {1, 2, 180, 90},          {1, 3, 180, 90},          {1, 4, 215, 90},
    {2, kAnyLevel, 300, 100}, {6, kAnyLevel, 300, 100}, {7, kAnyLevel, 300, 100}, {9, kAnyLevel, 300, 100},
    {3, 6, 480, 100},         {8, 6, 480, 100},         {3, kAnyLevel, 300, 100}, {8, kAnyLevel, 300, 100},
    {4, kAnyLevel, 300, 90},  {5, kAnyLevel, 200, 90},
};
// Returned when no row matches, without its map id being compared: an unlisted map gets these
// limits, and so does a level of map 1 above 4.
constexpr BallTime kDefaultBallTime = {10, kAnyLevel, 750, 250};

const char* const kNotePicture = "Effect/note.png";
constexpr float kNoteScale = 3.0f;
const Color3B kNoteColor(0, 168, 168);
constexpr int kNoteTag = 3;
constexpr float kNoteLift = 240 + 90;
const char* const kDialFrame = "u0060.png";
constexpr float kDialScale = 16.0f / 45.0f;
constexpr float kDialOffsetDivisor = 6;
constexpr int kDialBackgroundZOrder = -1;
const Color3B kDialBackgroundColor(120, 255, 255);
constexpr float kDialSeconds = 180;

// std::tm counts years from 1900 and months from 0, hence this offset and the 1 added to or taken
// from months below.
constexpr int kEpochYear = 1900;
// Widths leave room for the terminator in the buffers below, so no field overruns.
const char* const kDateTimeScanFormat = "%9d-%4[0-9]-%4[0-9] %4[0-9]:%4[0-9]:%9[0-9]";
constexpr size_t kShortFieldSize = 5;
constexpr size_t kSecondsFieldSize = 10;
// getTimeFormat puts a 0 before negative numbers too, so the longest text is 0-2147483648, 12
// characters and the terminator.
constexpr size_t kTwoDigitSize = 16;

const char* const kToastFrame = "u3047.png";
// isToastShowing finds the panels by this tag and their text by kToastLabelTag, so showInfo must
// keep setting both.
constexpr int kToastTag = 789;
constexpr int kToastZOrder = 789;
constexpr int kToastLabelTag = 555;
constexpr float kToastFontSize = 60;
const Color3B kToastTextColor(255, 222, 84);
constexpr float kToastMaxLineWidth = 1500;
constexpr float kToastLineHeight = 80;
constexpr float kToastLabelScale = 1.3f;
constexpr float kToastPaddingWidth = 60;
constexpr float kToastPaddingHeight = 35;
constexpr float kToastMoveSeconds = 0.3f;
// Counts bytes, not characters: in UTF-8 a Chinese character takes three and adds 0.75 s, a Latin
// letter adds 0.25 s.
constexpr float kToastSecondsPerByte = 0.25f;

const char* const kTipsFile = "tips.xml";
const char* const kTipIdKey = "id";
const char* const kTipContentKey = "content";

constexpr int kNoticeTag = 1000;
constexpr int kNoticeZOrder = 1000;

// Tile row of a row counted from the bottom of the map.
int tileRowOf(const TileMap* map, int row) { return static_cast<int>(map->getMapSize().height) - 1 - row; }

// Calls apply on each tile present in one row counted from the bottom: on a map 10 rows high, row
// 0 is tile row 9. Empty cells have no sprite and are skipped, and a missing map or layer leaves
// everything as it was.
void forEachTileInRow(TileMap* map, const std::string& layerName, int row, const std::function<void(Sprite*)>& apply) {
    if (map == nullptr) {
        return;
    }
    TileLayer* layer = map->getLayer(layerName);
    if (layer == nullptr) {
        return;
    }
    const int tileRow = tileRowOf(map, row);
    const int columns = static_cast<int>(map->getMapSize().width);
    for (int column = 0; column < columns; ++column) {
        const Vec2 cell(static_cast<float>(column), static_cast<float>(tileRow));
        if (Sprite* tile = layer->getTileAt(cell)) {
            apply(tile);
        }
    }
}

// Changes the node first and its descendants after it, depth first. pause and resume share this
// walk by passing the member to call.
void forSubtree(Node* node, void (Node::*change)()) {
    if (node == nullptr) {
        return;
    }
    (node->*change)();
    // An override may add or remove children, so the count is read again for each child and
    // the child is kept alive while its own subtree is walked.
    for (size_t index = 0; index < node->getChildrenCount(); ++index) {
        Node* child = node->getChildren().at(index);
        child->retain();
        forSubtree(child, change);
        child->release();
    }
}

std::string twoDigits(int n) {
    char buffer[kTwoDigitSize];
    Global::getTimeFormat(n, buffer, sizeof(buffer));
    return buffer;
}

const BallTime& ballTimeFor(int mapId, int levelId) {
    for (const BallTime& entry : kBallTimes) {
        if (entry.mapId == mapId && (entry.levelId == kAnyLevel || entry.levelId == levelId)) {
            return entry;
        }
    }
    return kDefaultBallTime;
}

void placeDialPart(Node* part) {
    part->setPosition(part->getContentSize().width / kDialOffsetDivisor,
                      part->getContentSize().height / kDialOffsetDivisor);
    part->setScale(kDialScale);
}

std::tm localNow() {
    const Clock* clock = Clock::get();
    return clock->localTime(static_cast<std::time_t>(clock->nowMillis() / 1000));
}

// The year is written as it is and the other fields with two digits: tm_year 124, tm_mon 2 and
// tm_mday 7 give 2024-03-07.
std::string dateOf(const std::tm& local) {
    return std::to_string(local.tm_year + kEpochYear) + "-" + twoDigits(local.tm_mon + 1) + "-" +
           twoDigits(local.tm_mday);
}

// Reads the form that getCompleteCurrentTime writes, such as 2024-03-07 09:05:30. sscanf stops at
// the first mismatch and leaves the remaining buffers empty, and an empty field converts to 0, so
// a bare date stands for its midnight.
std::time_t readDateTime(const std::string& text) {
    int year = 0;
    char month[kShortFieldSize] = "";
    char day[kShortFieldSize] = "";
    char hour[kShortFieldSize] = "";
    char minute[kShortFieldSize] = "";
    char second[kSecondsFieldSize] = "";
    std::sscanf(text.c_str(), kDateTimeScanFormat, &year, month, day, hour, minute, second);
    std::tm local{};
    local.tm_year = year - kEpochYear;
    local.tm_mon = Global::convertTimeToInt(month) - 1;
    local.tm_mday = Global::convertTimeToInt(day);
    local.tm_hour = Global::convertTimeToInt(hour);
    local.tm_min = Global::convertTimeToInt(minute);
    local.tm_sec = Global::convertTimeToInt(second);
    local.tm_isdst = 0;
    return Clock::get()->makeTime(local);
}

// Gives 0 when the text does not begin with a number, just as for a real 0.
int scanInt(const char* text) {
    int value = 0;
    return std::sscanf(text, "%d", &value) == 1 ? value : 0;
}

bool isToastShowing(Scene* scene, const std::string& text) {
    for (Node* child : scene->getChildren()) {
        if (child->getTag() != kToastTag) {
            continue;
        }
        // A panel without such a child gives null here, which dynamic_cast passes on as null.
        const auto* label = dynamic_cast<Label*>(child->getChildByTag(kToastLabelTag));
        if (label != nullptr && label->getString() == text) {
            return true;
        }
    }
    return false;
}

Label* makeToastLabel(const std::string& text) {
    Label* label =
        Label::createWithTTF(text, GAME_FONT, kToastFontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setColor(kToastTextColor);
    label->setMaxLineWidth(kToastMaxLineWidth);
    label->setLineHeight(kToastLineHeight);
    // The scale comes on top of the line limit: a full line of 1500 ends up 1950 wide, and with
    // the padding the panel takes 2010 of the 2048 design width.
    label->setScale(kToastLabelScale);
    return label;
}

// The counter is reset when a scene starts, so a toast that outlives the reset must not
// take it below zero.
void releaseToastSlot() {
    UserInfo* userInfo = UserInfo::getInstance();
    if (userInfo != nullptr && userInfo->toastCount > 0) {
        --userInfo->toastCount;
    }
}

// Tile kinds of the play floor. Only a solid tile stops a step.
constexpr int kTileEmpty = 0;
constexpr int kTileTrap = 1;
constexpr int kTileSolid = 2;

// Kind by GID, one table per world of maps; GID 0 is the empty cell.
constexpr int32_t kWorld1Kinds[] = {kTileEmpty, kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid,
                                    kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid};
// The position in the list is the gid. The trap is gid 12 here, gid 7 in world 3 and gid 6 in
// world 4, while world 1 has none. An entry inserted in the middle would shift the kind of every
// later gid.
constexpr int32_t kWorld2Kinds[] = {kTileEmpty, kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid,
                                    kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileTrap};
constexpr int32_t kWorld3Kinds[] = {kTileEmpty, kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid,
                                    kTileTrap,  kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid};
constexpr int32_t kWorld4Kinds[] = {kTileEmpty, kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileSolid, kTileTrap};

struct KindTable {
    const int32_t* kinds;
    size_t count;
};
// Takes the length from the array's type, so that a table and its count cannot drift apart when
// entries are added.
template <size_t N>
constexpr KindTable kindTable(const int32_t (&kinds)[N]) {
    return {kinds, N};
}
// With a count of 0 no gid passes the bounds test in kindOf, so the null pointer is not read.
constexpr KindTable kNoKinds = {nullptr, 0};
constexpr KindTable kWorld1 = kindTable(kWorld1Kinds);
constexpr KindTable kWorld2 = kindTable(kWorld2Kinds);
constexpr KindTable kWorld3 = kindTable(kWorld3Kinds);
constexpr KindTable kWorld4 = kindTable(kWorld4Kinds);
// By map id: the maps of a world share its tile sets, so they share its table.
constexpr KindTable kKindsByMap[] = {kNoKinds, kWorld1, kWorld2, kWorld3, kWorld4, kWorld1,
                                     kWorld2,  kWorld4, kWorld3, kWorld1, kWorld4};

// Tags by which the probes recognise nodes that need special treatment; they must match the tags
// set where those nodes are created.
constexpr int kStoneTag = 2;
constexpr int kThreeEyeTag = 22;
constexpr int kFlyDragonTag = 25;
constexpr int kHeroTag = 100;

// A placed floor counts as holding the hero only this far inside its box, so that grazing
// one at the edges does not.
constexpr float kFloorOverlap = 30;
constexpr float kStandingDepth = 2;
// The flying dragon hovers well above what carries it.
constexpr float kFlyDragonStandingDepth = 60;
constexpr float kOnFloorMargin = 0.1f;
constexpr double kAboveTileMargin = 0.5;

// A map id or gid beyond the tables counts as empty, so an unlisted tile does not stop a step. For
// map 7 and gid 6 the table is world 4's, and its entry 6 is a trap.
int kindOf(int mapId, uint32_t gid) {
    if (mapId < 0 || static_cast<size_t>(mapId) >= std::size(kKindsByMap)) {
        return kTileEmpty;
    }
    const KindTable& table = kKindsByMap[mapId];
    return gid < table.count ? table.kinds[gid] : kTileEmpty;
}

// The whole part of a quotient that is not negative, as std::trunc gives it but without its
// general path, which the tile tests take several times for every walking enemy a frame.
// From 2^23 on every float is whole already.
float wholePartOf(float quotient) {
    constexpr float kWholeFrom = 8388608.0f;
    // Converting a float to int32_t is defined only when the value fits. The bound ensures that
    // for large quotients, and cellAt rejects negative coordinates before it calls.
    return quotient < kWholeFrom ? static_cast<float>(static_cast<int32_t>(quotient)) : quotient;
}

// The cell under a point of the map, as (column, row from the top); false outside the map.
bool cellAt(const TileMap* map, const Vec2& pos, Vec2* cell) {
    // Points count from the bottom left but rows from the top, hence the height minus y below. On
    // a map 640 high with 64 px tiles, the point (130, 600) is in column 2, as 130 / 64 = 2.03,
    // and in row 0, as 40 / 64 = 0.63.
    const Size& tile = map->getTileSize();
    const Size& extent = map->getContentSize();
    // Written so that NaN lands outside too.
    if (!(tile.width > 0 && tile.height > 0 && pos.x >= 0 && pos.y >= 0 && pos.x < extent.width &&
          pos.y < extent.height)) {
        return false;
    }
    *cell = Vec2(wholePartOf(pos.x / tile.width), wholePartOf((extent.height - pos.y) / tile.height));
    return true;
}

// The gid under a point of the layer's map; 0 without the layer or outside the map.
uint32_t gidOn(const TileMap* map, const TileLayer* layer, const Vec2& pos) {
    Vec2 cell;
    // The layer is tested before the map is touched. PlayFloor has a null layer whenever it has no
    // map, so a null map is not read here.
    if (layer == nullptr || !cellAt(map, pos, &cell)) {
        return 0;
    }
    // On the map's bottom edge the row is one past the last, which the layer reads as empty.
    return layer->getTileGIDAt(cell);
}

// The play floor's layer on the map, kept while neither the map's layers nor the floor's name
// change: every walking enemy's tile tests ask for it several times a frame.
const TileLayer* playFloorLayer(const TileMap* map, const UserInfo* user) {
    // One remembered lookup with everything it depended on. The stamps are needed beside the
    // pointers, because layers can change or the floor can be renamed while both addresses stay
    // the same.
    struct Kept {
        const TileMap* map = nullptr;
        uint64_t layers = 0;
        const UserInfo* user = nullptr;
        uint64_t floor = 0;
        const TileLayer* layer = nullptr;
    };
    static Kept kept;
    // Both pointers must be valid here, which PlayFloor checks first. A lookup that found no layer
    // is kept as well, as null. The entry is static and has no lock, so the probes have to stay on
    // one thread.
    if (map != kept.map || map->getLayersStamp() != kept.layers || user != kept.user ||
        user->getPlayFloorStamp() != kept.floor) {
        kept = {map, map->getLayersStamp(), user, user->getPlayFloorStamp(), map->getLayer(user->getPlayFloor())};
    }
    return kept.layer;
}

// The play floor of the level being played, read through its world's table. A probe tests
// several points, so the layer is looked up once.
class PlayFloor {
public:
    // Without a user or a map the layer stays null and the map id 0, so every point reads as gid 0
    // and kind empty. The object does not own the map and must not outlive it.
    explicit PlayFloor(const TileMap* map) : _map(map) {
        const UserInfo* user = UserInfo::getInstance();
        if (user != nullptr && map != nullptr) {
            _layer = playFloorLayer(map, user);
            _mapId = user->getPlayMapId();
        }
    }

    uint32_t gidAt(const Vec2& pos) const { return gidOn(_map, _layer, pos); }
    int kindAt(const Vec2& pos) const { return kindOf(_mapId, gidAt(pos)); }
    bool isSolidAt(const Vec2& pos) const { return kindAt(pos) == kTileSolid; }

private:
    const TileMap* _map;
    const TileLayer* _layer = nullptr;
    int _mapId = 0;
};

// A three-eyed enemy's top reaches over low walls, so only its middle and bottom are tested.
bool isSideSolid(const TileMap* map, const Node* node, const Rect& box, float x) {
    const PlayFloor floor(map);
    const bool testsTop = node->getTag() != kThreeEyeTag;
    return (testsTop && floor.isSolidAt(Vec2(x, box.getMaxY()))) || floor.isSolidAt(Vec2(x, box.getMidY())) ||
           floor.isSolidAt(Vec2(x, box.getMinY()));
}

// Tests the right, middle and left of the box at one height, as the up and down steps need; one
// solid point is enough to block.
bool isRowSolid(const TileMap* map, const Rect& box, float y) {
    const PlayFloor floor(map);
    return floor.isSolidAt(Vec2(box.getMaxX(), y)) || floor.isSolidAt(Vec2(box.getMidX(), y)) ||
           floor.isSolidAt(Vec2(box.getMinX(), y));
}

// The hero stands on its feet, which are narrower than its body.
Rect standingBox(const Node* node) {
    // The tag is compared first, which spares other nodes the cast. A node that carries the hero's
    // tag but is no Cat falls back to its whole box.
    if (node->getTag() == kHeroTag) {
        if (const auto* hero = dynamic_cast<const Cat*>(node)) {
            return hero->getFootBoundingBox();
        }
    }
    return node->getBoundingBox();
}

// The level of a node placed on its tile map.
const MapLayer* levelOf(const Node* node) {
    const Node* map = node != nullptr ? node->getParent() : nullptr;
    return MapLayer::ofMap(map);
}

using Probes = std::array<Vec2, 3>;

bool anyContains(const Rect& box, const Probes& probes) {
    return std::any_of(probes.begin(), probes.end(), [&box](const Vec2& probe) { return box.containsPoint(probe); });
}

// A node whose centre is already inside a block is blocked by nothing, so it can move out in
// whatever direction it likes instead of sticking. That needs a complete pass of its own first:
// the block around the centre may come later in the list than another one that a probe touches.
bool isBlockedByItems(const Node* node, const Rect& box, const Probes& probes) {
    const MapLayer* level = levelOf(node);
    if (level == nullptr) {
        return false;
    }
    const Vec2 centre(box.getMidX(), box.getMidY());
    for (const Node* block : level->blocks) {
        if (block->getBoundingBox().containsPoint(centre)) {
            return false;
        }
    }
    for (const Node* block : level->blocks) {
        if (anyContains(block->getBoundingBox(), probes)) {
            return true;
        }
    }
    return false;
}

struct Edge {
    Vec2 from;
    Vec2 to;
};

// Left, bottom, right and top, each from the corner that the one before ends at.
std::array<Edge, 4> edgesOf(const Rect& rect) {
    const Vec2 topLeft(rect.getMinX(), rect.getMaxY());
    const Vec2 bottomLeft(rect.getMinX(), rect.getMinY());
    const Vec2 topRight(rect.getMaxX(), rect.getMaxY());
    const Vec2 bottomRight(rect.getMaxX(), rect.getMinY());
    return {Edge{topLeft, bottomLeft}, Edge{bottomLeft, bottomRight}, Edge{bottomRight, topRight},
            Edge{topRight, topLeft}};
}

// How an explosion ends; it is also the explosion's tag.
constexpr int kBoltBurst = 33;
constexpr int kShotBurst = 34;
constexpr int kGustBurst = 35;
constexpr int kBurstZOrder = 14;
constexpr float kGustEndScale = 0.2f;
constexpr float kGustShrinkSeconds = 0.5f;
constexpr float kGustFadeSeconds = 0.2f;

// The sorcerer's shot falls at 30 degrees from the vertical and bursts 100 px lower down,
// that is 100 x tan 30 = 100 / sqrt 3 px back along its way.
constexpr float kSorcererDrop = 100;
// About 57.7 px. It is computed when the program starts, and must stay above kHitEffects, which
// reads it: objects in one source file are initialised in the order of their definitions.
const float kSorcererShift = kSorcererDrop / std::sqrt(3.0f);

struct HitEffect {
    int shotTag;
    // Added to the shot's position, in the map's coordinates, to place the explosion.
    Vec2 offset;
    float scale;
    const char* animation;
    // Null for a silent explosion.
    const char* sound;
    int burst;
};
// The animation names come from another source file. They are constants set from literals and
// therefore ready before this table is filled at start-up; names built at run time would not have
// that guarantee.
const HitEffect kHitEffects[] = {
    {4, Vec2(0, 0), 3.0f, ANIM_N03_DRAGON_BOOM, "sound/s022.mp3", kShotBurst},
    {9, Vec2(0, 0), 1.5f, ANIM_N03_DRAGON_BOOM, "sound/s036.mp3", kShotBurst},
    {12, Vec2(0, 0), 1.0f, ANIM_N15_FLOOR, nullptr, kShotBurst},
    {13, Vec2(-kSorcererShift, -kSorcererDrop), 2.0f, ANIM_N15_FLOOR, nullptr, kShotBurst},
    {14, Vec2(0, -100), 2.5f, ANIM_N16_FLOOR, "sound/s033.mp3", kShotBurst},
    {16, Vec2(0, 0), 2.0f, ANIM_N18_WIND, nullptr, kGustBurst},
    {17, Vec2(0, 100), 2.0f, ANIM_N18_BALL_BOOM, "sound/s061.mp3", kShotBurst},
    {19, Vec2(0, 0), 2.0f, ANIM_N18_WIND, nullptr, kGustBurst},
    {20, Vec2(0, 0), 1.0f, ANIM_Z01_CHRYSANTHEMUM_BOOM, "sound/s034.mp3", kShotBurst},
    {31, Vec2(0, 0), 2.0f, ANIM_LIGHTNING_BOOM, nullptr, kShotBurst},
    {32, Vec2(0, 0), 2.0f, ANIM_LIGHTNING_BOOM, nullptr, kBoltBurst},
};

// Null means that the tag has no explosion; the caller then logs it but still ends the shot.
const HitEffect* hitEffectFor(int shotTag) {
    for (const HitEffect& effect : kHitEffects) {
        if (effect.shotTag == shotTag) {
            return &effect;
        }
    }
    return nullptr;
}

// A gust shrinks to a fifth while its frames play and then fades; the other endings just play.
// Both sequences close with RemoveSelf, because nothing else here takes the finished sprite off
// the map.
FiniteTimeAction* burstEnding(int burst, Animate* play) {
    if (burst == kGustBurst) {
        return Sequence::create(Spawn::create(play, ScaleTo::create(kGustShrinkSeconds, kGustEndScale)),
                                FadeOut::create(kGustFadeSeconds), RemoveSelf::create());
    }
    return Sequence::create(play, RemoveSelf::create());
}

void explode(TileMap* map, const Vec2& at, const HitEffect& effect) {
    // Comes before the animation lookup, so a missing animation still leaves the sound. A null
    // path is ignored by playEffect.
    Global::playEffect(effect.sound);
    Animation* animation = AnimationCache::getInstance()->getAnimation(effect.animation);
    Animate* play = animation != nullptr ? Animate::create(animation) : nullptr;
    if (play == nullptr) {
        log("enemyBulletEffect: no animation %s", effect.animation);
        return;
    }
    Sprite* burst = Sprite::create();
    if (burst == nullptr) {
        return;
    }
    map->addChild(burst);
    burst->setLocalZOrder(kBurstZOrder);
    burst->setTag(effect.burst);
    burst->setPosition(at + effect.offset);
    burst->setScale(effect.scale);
    burst->runAction(burstEnding(effect.burst, play));
}

// A shot is kept in at most one of the two lists; erasing it from both also ends a shot of
// an unknown tag wherever it is kept.
void endShot(MapLayer* level, Node* shot) {
    // The list and the parent may hold the last references to the shot. Without this extra one it
    // could be destroyed by the erasing and then used again below.
    shot->retain();
    if (auto* enemyShot = dynamic_cast<EnemyBullet*>(shot)) {
        level->enemyBullets.eraseObject(enemyShot);
    }
    Cat* hero = level->getCat();
    auto* bolt = dynamic_cast<MagicSpecialBullet*>(shot);
    if (hero != nullptr && bolt != nullptr) {
        hero->removeSpecialBulletFromVector(bolt);
    }
    shot->removeFromParent();
    shot->release();
}

}  // namespace

void Global::setSrand() { srand48(static_cast<long>(Clock::get()->nowMillis() % kSeedModulus)); }

// Draws from a up to but not including b: randInt(0, 11) gives 0 to 10. Equal bounds give that
// value without using up a draw, and reversed bounds give -1, which a range reaching below zero
// can also produce.
int Global::randInt(int a, int b) {
    if (b < a) {
        return -1;
    }
    if (b == a) {
        return a;
    }
    // The difference of two ints can exceed an int, hence 64 bits. The remainder is below the
    // span, so the sum stays below b and the cast back loses nothing.
    const int64_t span = static_cast<int64_t>(b) - a;
    return static_cast<int>(a + lrand48() % span);
}

// Scales a draw from [0, 1) to [a, b). Equal bounds give a. Reversed bounds are not refused and
// give a value between the two.
float Global::randFloat(float a, float b) {
    const float r = static_cast<float>(lrand48() / kRandRange);
    const float value = r * (b - a) + a;
    // r rounds up to 1 for the largest draws; the upper bound stays out of the range.
    if (b > a && value >= b) {
        return std::nextafter(b, a);
    }
    return value;
}

// Two separate statements fix the order of the draws. As arguments of one call they could be
// evaluated in either order, and the same seed could then give different cells. The high index is
// left out in both directions, as in randInt.
Index Global::randIndex(const Index& low, const Index& high) {
    const int i = randInt(low.i, high.i);
    const int j = randInt(low.j, high.j);
    return Index(i, j);
}

// Gives the centre of a cell, with i counting columns from the left and j rows from the bottom.
// The margins reduce the cell size and are not added, so the result counts from the grid's own
// corner. With a window 2048 wide, no margins and 8 columns, a cell is 256 wide and column 1 has
// its centre at 384.
Vec2 Global::indexToPos(const Index& cell, int rows, int columns, float top, float bottom, float left, float right) {
    if (rows < 1 || columns < 1) {
        log("indexToPos: a grid of %d rows and %d columns has no cells", rows, columns);
        return Vec2::ZERO;
    }
    const Size window = Director::getInstance()->getWinSize();
    const float cellWidth = (window.width - left - right) / static_cast<float>(columns);
    const float cellHeight = (window.height - top - bottom) / static_cast<float>(rows);
    return Vec2(static_cast<float>(cell.i) * cellWidth + cellWidth / 2,
                static_cast<float>(cell.j) * cellHeight + cellHeight / 2);
}

// Tints and shrinks the tiles of a row. black does the same more strongly; both set absolute
// values, so calling either again changes nothing and the later of the two wins.
void Global::darker(TileMap* map, const std::string& layerName, int row) {
    forEachTileInRow(map, layerName, row, [](Sprite* tile) {
        tile->setColor(kDarkerColor);
        tile->setScale(kDarkerScale);
    });
}

void Global::black(TileMap* map, const std::string& layerName, int row) {
    forEachTileInRow(map, layerName, row, [](Sprite* tile) {
        tile->setColor(kBlackColor);
        tile->setScale(kBlackScale);
    });
}

// Each tile present gets its own draw. Flips are set and not cleared, so a second call can only
// add to the flipped tiles.
void Global::flip(TileMap* map, const std::string& layerName, int row) {
    forEachTileInRow(map, layerName, row, [](Sprite* tile) {
        if (randInt(0, kFlipDraws) <= kFlipMaxDraw) {
            tile->setFlippedX(true);
        }
    });
}

void Global::scale(TileMap* map, const std::string& layerName, float factor, int row) {
    forEachTileInRow(map, layerName, row, [factor](Sprite* tile) { tile->setScale(factor); });
}

void Global::pause(Node* node) { forSubtree(node, &Node::pause); }

// Resumes the whole subtree, including nodes that were paused on their own before Global::pause
// was called on it.
void Global::resume(Node* node) { forSubtree(node, &Node::resume); }

// Shows hours, minutes and seconds: 59 gives 00:00:59 and 3725 gives 01:02:05, from 3725 % 3600 /
// 60 = 2 and 3725 % 60 = 5. Hours are not wrapped at 24.
std::string Global::convertSecond(int seconds) {
    const int hours = seconds / kSecondsPerHour;
    const int minutes = seconds / kSecondsPerMinute;
    if (hours < 1 && minutes < 1) {
        return "00:00:" + twoDigits(seconds);
    }
    if (hours < 1) {
        return "00:" + twoDigits(minutes) + ":" + twoDigits(seconds % kSecondsPerMinute);
    }
    return twoDigits(hours) + ":" + twoDigits(seconds % kSecondsPerHour / kSecondsPerMinute) + ":" +
           twoDigits(seconds % kSecondsPerMinute);
}

// Both limits are inclusive. On map 1, level 1, up to 150 s earns three balls, 151 to 240 s two,
// and 241 s or more one.
int Global::playTimeConvertToBall(int seconds, int mapId, int levelId) {
    const BallTime& limit = ballTimeFor(mapId, levelId);
    if (seconds <= limit.threeBallSeconds) {
        return 3;
    }
    if (seconds <= limit.threeBallSeconds + limit.twoBallMargin) {
        return 2;
    }
    return 1;
}

// Builds a note picture with a radial dial that runs down over 180 s. The note is returned without
// a parent, for the caller to add, and is null when its picture cannot be loaded. A missing dial
// frame only leaves out the parts drawn with it.
Sprite* Global::addProgressMusicTime() {
    Sprite* note = Sprite::create(kNotePicture);
    if (note == nullptr) {
        return nullptr;
    }
    note->setScale(kNoteScale);
    note->setColor(kNoteColor);
    note->setPosition(0, note->getContentSize().width / 2 + kNoteLift);
    note->setTag(kNoteTag);

    if (Sprite* background = Sprite::createWithSpriteFrameName(kDialFrame)) {
        placeDialPart(background);
        background->setColor(kDialBackgroundColor);
        note->addChild(background, kDialBackgroundZOrder);
    }
    if (Sprite* face = Sprite::createWithSpriteFrameName(kDialFrame)) {
        if (ProgressTimer* dial = ProgressTimer::create(face)) {
            dial->setType(ProgressTimer::Type::RADIAL);
            dial->setReverseDirection(true);
            placeDialPart(dial);
            note->addChild(dial);
            dial->runAction(
                ProgressFromTo::create(kDialSeconds, ProgressTimer::kMaxPercentage, ProgressTimer::kMinPercentage));
        }
    }
    return note;
}

// Gives the date as digits alone, such as 20240307, where getCurrentTime puts dashes between the
// fields.
std::string Global::getCurrentDate() {
    const std::tm now = localNow();
    const int year = now.tm_year + kEpochYear;
    log("year = %d", year);
    char text[32];
    std::snprintf(text, sizeof(text), "%d%02d%02d", year, now.tm_mon + 1, now.tm_mday);
    return text;
}

// Despite the name the result holds no time of day, just a date such as 2024-03-07.
std::string Global::getCurrentTime() { return dateOf(localNow()); }

std::string Global::getCompleteCurrentTime() {
    // Read once for both halves, so that date and time belong to the same moment even around
    // midnight.
    const std::tm now = localNow();
    return dateOf(now) + " " + twoDigits(now.tm_hour) + ":" + twoDigits(now.tm_min) + ":" + twoDigits(now.tm_sec);
}

// Gives 1 when a is later, -1 when b is later and 0 when they are equal, comparing moments and not
// text.
int Global::compareDate(const std::string& a, const std::string& b) {
    const std::time_t first = readDateTime(a);
    const std::time_t second = readDateTime(b);
    if (first > second) {
        return 1;
    }
    return first == second ? 0 : -1;
}

// Gives b minus a, positive when b is later, which is the opposite sign to compareDate. The
// difference is taken in 64 bits and clamped, so dates more than about 68 years apart give the
// largest or smallest int instead of wrapping.
int Global::getSecCompareDate(const std::string& a, const std::string& b) {
    const int64_t difference = static_cast<int64_t>(readDateTime(b)) - static_cast<int64_t>(readDateTime(a));
    const int64_t lowest = std::numeric_limits<int>::min();
    const int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(difference, lowest, highest));
}

// Pads to two digits: 7 becomes 07, while 123 stays as it is. snprintf cuts the text to the buffer
// and terminates it; a null or empty buffer is left alone.
void Global::getTimeFormat(int n, char* buffer, size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) {
        return;
    }
    std::snprintf(buffer, bufferSize, n < 10 ? "0%d" : "%d", n);
}

// Reads at most the first two characters: 07 gives 7, 12 gives 12 and 123 gives 12. For a lone 0
// the character after it is the terminator, so the field stays empty and scanInt gives 0.
int Global::convertTimeToInt(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    char field[3] = "";
    if (text[0] == '0') {
        field[0] = text[1];
    } else {
        field[0] = text[0];
        field[1] = text[1];
    }
    return scanInt(field);
}

// Slides a panel with the text up from the bottom edge and back down. Empty text, no running scene
// and a text already on show are ignored, so repeated calls do not pile up the same message.
void Global::showInfo(std::string text) {
    if (text.empty()) {
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    UserInfo* userInfo = UserInfo::getInstance();
    if (scene == nullptr || userInfo == nullptr || isToastShowing(scene, text)) {
        return;
    }
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName(kToastFrame);
    Label* label = makeToastLabel(text);
    if (panel == nullptr || label == nullptr) {
        return;
    }
    panel->addChild(label);
    // The bounding box includes the label's scale, so the panel is fitted to the text at its
    // enlarged size.
    const Rect labelBox = label->getBoundingBox();
    panel->setContentSize(Size(labelBox.size.width + kToastPaddingWidth, labelBox.size.height + kToastPaddingHeight));
    const Size panelSize = panel->getContentSize();
    label->setPosition(panelSize.width / 2, panelSize.height / 2);
    label->setTag(kToastLabelTag);

    const Size window = Director::getInstance()->getWinSize();
    // Half a panel height below the edge hides a panel anchored at its middle. The rise below is a
    // whole number of panel heights from there.
    panel->setPosition(window.width / 2, -panelSize.height / 2);
    scene->addChild(panel, kToastZOrder, kToastTag);

    // Each toast already counted delays this one by a second and lifts it one panel height
    // further. With two waiting, it starts after 2 s and rises three heights.
    const int stacked = std::max(0, userInfo->toastCount);
    const Vec2 rise(0, panelSize.height * static_cast<float>(stacked + 1));
    // A text of 12 bytes stays up for 12 x 0.25 = 3 s. The slot is given back while the panel is
    // still in the scene, and RemoveSelf comes last, since removing a node can stop the rest of
    // its actions.
    panel->runAction(Sequence::create(
        DelayTime::create(static_cast<float>(stacked)), MoveBy::create(kToastMoveSeconds, rise),
        DelayTime::create(kToastSecondsPerByte * static_cast<float>(text.size())),
        MoveBy::create(kToastMoveSeconds, -rise), CallFunc::create(releaseToastSlot), RemoveSelf::create()));
    // Counted only here, after the early returns, because the sequence that gives the slot back
    // exists only for a panel that was really shown.
    userInfo->toastCount = stacked + 1;
}

// Loads the file on each call and takes the first entry with the id. An entry without an id counts
// as 0. An entry without content gives an empty string, as an unknown id does, but only the
// unknown id is logged.
std::string Global::readXml(int id) {
    const ValueVector entries = FileUtils::getInstance()->getValueVectorFromFile(kTipsFile);
    for (const Value& entry : entries) {
        const ValueMap& fields = entry.asValueMap();
        const auto idField = fields.find(kTipIdKey);
        const int entryId = idField == fields.end() ? 0 : idField->second.asInt();
        if (entryId != id) {
            continue;
        }
        const auto content = fields.find(kTipContentKey);
        return content == fields.end() ? std::string() : content->second.asString();
    }
    log("texts: %s has no text %d", kTipsFile, id);
    return std::string();
}

// Adds the notice to the running scene before moving it in. Unlike showInfo it does not look for
// one already showing, so each call adds another.
void Global::getTip(int kind) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    TipLayer* notice = TipLayer::create(kind, nullptr, 0, 0, 0);
    if (notice == nullptr) {
        return;
    }
    scene->addChild(notice);
    notice->setLocalZOrder(kNoticeZOrder);
    notice->setTag(kNoticeTag);
    notice->pause();
    notice->moveIn();
}

// A result of 0 covers a missing map or layer, a point outside the map and an empty cell alike.
// The layer is looked up by name each time, as it need not be the play floor.
unsigned int Global::convertPosToGid(const TileMap* map, const std::string& layerName, const Vec2& pos) {
    return map != nullptr ? gidOn(map, map->getLayer(layerName), pos) : 0;
}

// Tests the box's right side moved on by step. The map's border needs its own check, because
// points outside the map read as empty and would let the node walk off.
bool Global::canWalkRight(const TileMap* map, const Node* node, float step) {
    if (map == nullptr || node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const float x = box.getMaxX() + step;
    if (map->getContentSize().width <= x) {
        return false;
    }
    return !isSideSolid(map, node, box, x);
}

// The mirror of canWalkRight: step is a positive distance, and a left side that would reach 0 is
// refused.
bool Global::canWalkLeft(const TileMap* map, const Node* node, float step) {
    if (map == nullptr || node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const float x = box.getMinX() - step;
    if (x <= 0) {
        return false;
    }
    return !isSideSolid(map, node, box, x);
}

bool Global::canWalkUp(const TileMap* map, const Node* node, float step) {
    if (map == nullptr || node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const float y = box.getMaxY() + step;
    // Above the map nothing stops a node, so a jump may leave it through the top, unlike a walk
    // through the sides.
    if (map->getContentSize().height < y) {
        return true;
    }
    return !isRowSolid(map, box, y);
}

// True means that no solid tile is under the feet, so the node can fall; below the map's bottom
// edge that holds as well. The hero is measured by its foot box, so it drops off a ledge once its
// feet have left it.
bool Global::canWalkDown(const TileMap* map, const Node* node, float step) {
    if (map == nullptr || node == nullptr) {
        return false;
    }
    const Rect box = standingBox(node);
    const float y = box.getMinY() - step;
    if (y < 0) {
        return true;
    }
    return !isRowSolid(map, box, y);
}

// Tests the corners and side middles of the node's box after drawing it in by kFloorOverlap: a box
// from 200 to 300 is probed at 230, 250 and 270. Stones are passed over. The blocks come from the
// node's own level, so the map argument is not used.
bool Global::isCatIntersectFloor(const TileMap*, const Node* node) {
    const MapLayer* level = levelOf(node);
    if (level == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const float right = box.getMaxX() - kFloorOverlap;
    const float left = box.getMinX() + kFloorOverlap;
    const float top = box.getMaxY() - kFloorOverlap;
    const float bottom = box.getMinY() + kFloorOverlap;
    const Vec2 probes[] = {
        Vec2(right, top),   Vec2(right, box.getMidY()), Vec2(right, bottom), Vec2(box.getMidX(), bottom),
        Vec2(left, bottom), Vec2(left, box.getMidY()),  Vec2(left, top),     Vec2(box.getMidX(), top)};
    for (const Node* block : level->blocks) {
        if (block->getTag() == kStoneTag) {
            continue;
        }
        const Rect blockBox = block->getBoundingBox();
        for (const Vec2& probe : probes) {
            if (blockBox.containsPoint(probe)) {
                return true;
            }
        }
    }
    return false;
}

// Gives how far to raise the node so that its feet clear the solid tiles they are in, or 0 when
// they are in none. The lift is measured from the node's position, which therefore has to be at
// its feet.
float Global::nodeFootUp(const TileMap* map, const Node* node) {
    if (map == nullptr || node == nullptr) {
        return 0;
    }
    const Rect box = node->getBoundingBox();
    const PlayFloor floor(map);
    const double tileHeight = map->getTileSize().height;
    const double mapHeight = map->getContentSize().height;
    // The largest of the three lifts wins, and starting from 0 discards negative ones. With a map
    // 640 high, 64 px tiles and feet at 100, the row is 8, its top 640 - 64 x 8 = 128 and the lift
    // 128.5 - 100 = 28.5.
    float lift = 0;
    for (const Vec2& probe :
         {Vec2(box.getMaxX(), box.getMinY()), Vec2(box.getMidX(), box.getMinY()), Vec2(box.getMinX(), box.getMinY())}) {
        Vec2 cell;
        if (!floor.isSolidAt(probe) || !cellAt(map, probe, &cell)) {
            continue;
        }
        // The top of the very cell that was found solid, so that feet resting exactly on a
        // tile's top are lifted off that tile and not off the one above it.
        const double tileTop = mapHeight - tileHeight * cell.y;
        const auto probeLift = static_cast<float>(tileTop + kAboveTileMargin - node->getPositionY());
        lift = std::max(lift, probeLift);
    }
    return lift;
}

// Only the middle of the feet is tested, so a trap touched by one edge of the box does not count.
// The gid comes from the named layer, but its kind from the table of the map being played.
bool Global::IsTrapUnderFoot(const TileMap* map, const std::string& layerName, const Node* node, float step) {
    if (map == nullptr || node == nullptr) {
        return false;
    }
    const UserInfo* user = UserInfo::getInstance();
    const int mapId = user != nullptr ? user->getPlayMapId() : 0;
    const Rect box = node->getBoundingBox();
    const Vec2 probe(box.getMidX(), box.getMinY() - step);
    return kindOf(mapId, convertPosToGid(map, layerName, probe)) == kTileTrap;
}

// Here any tile stops the fall, a trap included, whereas canWalkDown stops only for solid ones.
// Without a map or a user the point reads as empty and the answer is true.
bool Global::canPosWalkDown(const TileMap* map, const Vec2& pos, float step) {
    return PlayFloor(map).gidAt(Vec2(pos.x, pos.y - step)) == 0;
}

// Gives the kind of tile below the point and not a yes or no, so callers can tell a trap from
// solid ground.
int Global::posWalkDown(const TileMap* map, const Vec2& pos, float step) {
    return PlayFloor(map).kindAt(Vec2(pos.x, pos.y - step));
}

bool Global::isItemBlockedDown(const TileMap* map, Rect rect, float step) {
    const auto* level = MapLayer::ofMap(map);
    if (level == nullptr) {
        return false;
    }
    // The rectangle was passed by value, so moving it does not affect the caller's. The whole area
    // is tested against the blocks, not three points as in the overload that takes a node.
    rect.origin.y -= step;
    for (const Node* block : level->blocks) {
        if (block->getBoundingBox().intersectsRect(rect)) {
            return true;
        }
    }
    return false;
}

// Tells whether the floor carries the node, by looking for its box just under the node's feet:
// with a bottom at 200 the probes are at 198, or at 140 for the flying dragon. Both boxes are in
// their parents' coordinates, so the two nodes need the same parent.
bool Global::isFloorBlockedDown(const Node* node, const Node* floor) {
    if (node == nullptr || floor == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const float depth = node->getTag() == kFlyDragonTag ? kFlyDragonStandingDepth : kStandingDepth;
    const float y = box.getMinY() - depth;
    return anyContains(floor->getBoundingBox(),
                       {Vec2(box.getMaxX(), y), Vec2(box.getMidX(), y), Vec2(box.getMinX(), y)});
}

// Gives a distance, not a yes or no: how far to raise the node so that its bottom is just above
// the floor's top. With the floor's top at 300 and the node's bottom at 290 that is 10.1. Nodes
// that do not overlap give 0.
float Global::isCatBlockedUp(const Node* node, const Node* floor) {
    if (node == nullptr || floor == nullptr) {
        return 0;
    }
    const Rect box = node->getBoundingBox();
    const Rect floorBox = floor->getBoundingBox();
    if (!box.intersectsRect(floorBox)) {
        return 0;
    }
    return floorBox.getMaxY() - box.getMinY() + kOnFloorMargin;
}

// The sense is the reverse of canWalkRight: true means stopped, and a missing node is not blocked.
// This one sees the level's blocks and that one the tiles, so a free step needs both answers.
bool Global::isItemBlockedRight(const Node* node, float step) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const float x = box.getMaxX() + step;
    return isBlockedByItems(node, box, {Vec2(x, box.getMaxY()), Vec2(x, box.getMidY()), Vec2(x, box.getMinY())});
}

bool Global::isItemBlockedLeft(const Node* node, float step) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const float x = box.getMinX() - step;
    return isBlockedByItems(node, box, {Vec2(x, box.getMaxY()), Vec2(x, box.getMidY()), Vec2(x, box.getMinY())});
}

bool Global::isItemBlockedUp(const Node* node, float step) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    const float y = box.getMaxY() + step;
    return isBlockedByItems(node, box, {Vec2(box.getMaxX(), y), Vec2(box.getMidX(), y), Vec2(box.getMinX(), y)});
}

// Uses the same box as canWalkDown, so tiles and blocks agree on where the hero's feet are. The
// centre that frees a node inside a block is then the middle of that foot box.
bool Global::isItemBlockedDown(const Node* node, float step) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = standingBox(node);
    const float y = box.getMinY() - step;
    return isBlockedByItems(node, box, {Vec2(box.getMaxX(), y), Vec2(box.getMidX(), y), Vec2(box.getMinX(), y)});
}

// One corner on the screen is enough to count as inside. A null node gives false, so it is not
// reported as gone.
bool Global::isOutOfWindow(const Node* sprite) {
    if (sprite == nullptr) {
        return false;
    }
    const Rect box = sprite->getBoundingBox();
    const Node* parent = sprite->getParent();
    // The origin is moved from the parent's coordinates to the window's, while the size is taken
    // over unchanged, which fits a parent drawn at its natural scale.
    const Rect onScreen(parent != nullptr ? parent->convertToWorldSpace(box.origin) : box.origin, box.size);
    const Size window = Director::getInstance()->getWinSize();
    const Rect screen(0, 0, window.width, window.height);
    for (const Vec2& corner :
         {Vec2(onScreen.getMaxX(), onScreen.getMaxY()), Vec2(onScreen.getMaxX(), onScreen.getMinY()),
          Vec2(onScreen.getMinX(), onScreen.getMaxY()), Vec2(onScreen.getMinX(), onScreen.getMinY())}) {
        if (screen.containsPoint(corner)) {
            return false;
        }
    }
    return true;
}

// Tests the segment against the outline, edge by edge, so one lying wholly inside the rectangle
// meets nothing and gives false.
bool Global::rectIntersectsLine(const Rect& rect, const Vec2& a, const Vec2& b) {
    const Vec2 bottomLeft(rect.getMinX(), rect.getMinY());
    const Vec2 topLeft(rect.getMinX(), rect.getMaxY());
    const Vec2 bottomRight(rect.getMaxX(), rect.getMinY());
    const Vec2 topRight(rect.getMaxX(), rect.getMaxY());
    return Vec2::isSegmentIntersect(a, b, bottomLeft, topLeft) ||
           Vec2::isSegmentIntersect(a, b, bottomLeft, bottomRight) ||
           Vec2::isSegmentIntersect(a, b, topLeft, topRight) || Vec2::isSegmentIntersect(a, b, bottomRight, topRight);
}

// Gives the first crossing found, trying r1's edges as left, bottom, right and top, each against
// r2's in the same order. Vec2::ZERO stands for no crossing, also when one rectangle lies wholly
// inside the other.
Vec2 Global::posRectIntersects(Rect r1, Rect r2) {
    const std::array<Edge, 4> firstEdges = edgesOf(r1);
    const std::array<Edge, 4> secondEdges = edgesOf(r2);
    for (const Edge& first : firstEdges) {
        for (const Edge& second : secondEdges) {
            const Vec2 meeting = Vec2::getIntersectPoint(first.from, first.to, second.from, second.to);
            if (meeting != Vec2::ZERO) {
                return meeting;
            }
        }
    }
    return Vec2::ZERO;
}

// Explodes the shot where it is and then takes it out of play. The order matters, since the
// explosion needs the shot's position, which is read while it is still on the map. A shot that is
// not placed on a level's current map is left untouched.
void Global::enemyBulletEffect(Node* shot) {
    auto* map = shot != nullptr ? dynamic_cast<TileMap*>(shot->getParent()) : nullptr;
    auto* level = MapLayer::ofMap(map);
    if (level == nullptr || level->getMap() != map) {
        return;
    }
    const int shotTag = shot->getTag();
    if (const HitEffect* effect = hitEffectFor(shotTag)) {
        explode(map, shot->getPosition(), *effect);
    } else {
        log("enemyBulletEffect: no explosion for shot tag %d", shotTag);
    }
    endShot(level, shot);
}

// Does nothing when the player has effects switched off or when there is no path, which is how a
// silent explosion in kHitEffects passes through.
void Global::playEffect(const char* path) {
    const UserInfo* user = UserInfo::getInstance();
    if (path == nullptr || user == nullptr || !user->isPlayEffectMusic()) {
        return;
    }
    AudioEngine::getInstance()->playEffect(path, false, 1, 0, 1);
}

/*
 * Every frame the tree tests the hero's bullets against its four bells. A hit swings the bell,
 * sounds its note and passes its symbol to the typed order. The first ring also starts a 180 s
 * timer. A completed order and an elapsed timer both go through canGrowCane and then growCane, in
 * that order, because the first fills in the start, end and dir that the second hands to the vine.
 * growCane marks the level's music box solved if there is one, then shrinks the tree away.
 */
#include "mechanisms/MusicTree.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/RemoveSelf.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/MagicBullet.h"
#include "hero/MagicCard.h"
#include "mechanisms/Cane.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/TypedOrder.h"
#include "nodes/ParticleSystem.h"
#include "stage/MapLayer.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

struct TreePicture {
    int mapId;
    // 0 stands for every level of the map.
    int levelId;
    const char* frame;
};

// Maps 4, 7 and 10 have no tree of their own and borrow the forest's.
const TreePicture kTreePictures[] = {
    {1, 1, "m0019.png"}, {1, 2, "m0019.png"}, {1, 0, "m0920.png"}, {2, 0, "m0920.png"},
    {6, 0, "m0920.png"}, {9, 0, "m0920.png"}, {3, 0, "m0246.png"}, {8, 0, "m0246.png"},
    {5, 0, "m0019.png"}, {4, 0, "m0920.png"}, {7, 0, "m0920.png"}, {10, 0, "m0920.png"},
};

// The picture number and ".png" follow, so picture 3 is "m0023.png".
const char* const kBellFramePrefix = "m002";
// Hung by the middle of its top edge, a bell swings from there and not about its centre.
const Vec2 kBellAnchor(0.5f, 1);
const char* const kTreeEffect = "Effect/016.plist";
const Vec2 kTreeEffectPosition(1150, 0);
// growCane takes the hero's child with this tag away once the vine grows.
const int kMusicTimerTag = 3;
const float kPuzzleSeconds = 180;
const char* const kSolvedTune = "musictree/bgm0-0.mp3";
const char* const kMusicTreeType = "musicTree";
const char* const kBridgeGroup = "bridge";

// Angles are absolute, not steps from the previous one. They alternate in sign, shrink, and end at
// 0, so a bell comes to rest upright after 1.78 s.
struct Swing {
    float degrees;
    float seconds;
};

// For a hero facing left; facing right swings the other way.
const Swing kBellSwing[] = {{60, 0.3f},   {-55, 0.28f}, {50, 0.26f}, {-45, 0.24f}, {40, 0.22f},
                            {-30, 0.18f}, {20, 0.15f},  {-10, 0.1f}, {0, 0.05f}};

// Notes belong to a bell's place on the tree, not to its shuffled picture. A map without a row is
// silent.
struct LevelNotes {
    int mapId;
    // 0 stands for every other level of the map.
    int levelId;
    // 0 plays nothing; 11 is "musictree/note11.mp3".
    int notes[MusicTree::kBellCount];
};

const LevelNotes kLevelNotes[] = {
    {1, 0, {11, 12, 13, 15}}, {2, 2, {13, 16, 17, 21}}, {2, 5, {12, 13, 16, 21}}, {2, 0, {0, 0, 0, 21}},
    {3, 0, {13, 14, 17, 21}}, {5, 1, {12, 13, 15, 16}}, {5, 6, {13, 14, 16, 21}}, {5, 0, {0, 0, 0, 0}},
    {6, 0, {11, 12, 13, 15}}, {8, 0, {11, 13, 15, 21}}, {9, 0, {13, 15, 16, 21}},
};

const char* const kNotePrefix = "musictree/note";

// Map first, then level.
const int kMoonCardLevel[] = {2, 2};
const Vec2 kMoonCardOffset(50, 200);
const int kMoonCardZOrder = 10;
const float kShrinkSeconds = 1;
const float kShrunkScale = 0.1f;
const float kFadeSeconds = 0.3f;

// A level's own row comes before its map's row for the other levels.
template <class Row, size_t N>
const Row* rowOf(const Row (&table)[N], int mapId, int levelId) {
    // The fallback row is only remembered while the search goes on, so a level's own row wins
    // wherever it stands in the table. In kTreePictures, map 1 level 2 returns its own
    // "m0019.png", while level 3 ends with the {1, 0} row and "m0920.png". A map without a
    // matching row gives null.
    const Row* mapRow = nullptr;
    for (const Row& row : table) {
        if (row.mapId == mapId && row.levelId == levelId) {
            return &row;
        }
        if (row.mapId == mapId && row.levelId == 0 && !mapRow) {
            mapRow = &row;
        }
    }
    return mapRow;
}

struct BellPlace {
    Vec2 (*at)(const Size& tree, float bellHeight);
};

// Places are fractions of the tree's size plus a fixed nudge. Half the bell's height is added
// because the anchor is at its top, which leaves the bell's centre on the chosen point: on a tree
// 320 high, a bell 40 high hangs from 270 and is centred at 250.
Vec2 bell1(const Size& t, float h) { return Vec2(t.width / 8 + 5, t.height * 25 / 32 + h / 2); }
Vec2 bell2(const Size& t, float h) { return Vec2(t.width * 7 / 19 - 5, t.height * 5 / 7 + h / 2); }
Vec2 bell3(const Size& t, float h) { return Vec2(t.width * 4 / 7 - 13, t.height * 11 / 21 + 7 + h / 2); }
Vec2 bell4(const Size& t, float h) { return Vec2(t.width * 7 / 10 + 7, t.height * 3 / 10 - 10 + h / 2); }

const BellPlace kBellPlaces[MusicTree::kBellCount] = {{bell1}, {bell2}, {bell3}, {bell4}};

using mapLayerShared::integerOf;
using mapLayerShared::textOf;

Vec2 pointOf(const ValueMap& object) {
    return Vec2(static_cast<float>(integerOf(object, "x")), static_cast<float>(integerOf(object, "y")));
}

// A fresh arrangement of the bell pictures 1 to 4 at every creation.
std::vector<int> shuffledPictures() {
    Global::setSrand();
    std::vector<int> drawn;
    // Repeats are thrown away until four different numbers are drawn: 2, 2, 4, 1, 3 gives 2, 4, 1,
    // 3.
    while (drawn.size() < MusicTree::kBellCount) {
        const int picture = Global::randInt(1, MusicTree::kBellCount + 1);
        if (std::find(drawn.begin(), drawn.end(), picture) == drawn.end()) {
            drawn.push_back(picture);
        }
    }
    return drawn;
}

}  // namespace

// Returns null when the level has no picture or a bell can't be made. The result is autoreleased,
// so the caller must add it to a parent or retain it.
MusicTree* MusicTree::create(const std::string& musicOrder, int bridgeIndex) {
    auto* tree = new (std::nothrow) MusicTree();
    if (tree != nullptr && tree->init(musicOrder, bridgeIndex)) {
        tree->autorelease();
        return tree;
    }
    delete tree;
    return nullptr;
}

bool MusicTree::init(const std::string& musicOrder, int site) {
    UserInfo* user = UserInfo::getInstance();
    const TreePicture* picture = rowOf(kTreePictures, user->getPlayMapId(), user->getPlayLevelId());
    if (!picture || !initWithSpriteFrameName(picture->frame)) {
        return false;
    }
    order = musicOrder;
    bridgeIndex = site;
    // Must follow the sprite frame's setup, since the bells are placed by the tree's content size.
    if (!placeBells()) {
        return false;
    }
    // The glow is optional: without its effect file the tree still works.
    if (ParticleSystem* glow = ParticleSystem::create(kTreeEffect)) {
        glow->setPosition(kTreeEffectPosition);
        glow->setPositionType(ParticleSystem::PositionType::GROUPED);
        addChild(glow);
    }
    scheduleUpdate();
    return true;
}

// A bell's number is its place on the tree, whatever picture it shows.
bool MusicTree::placeBells() {
    const std::vector<int> pictures = shuffledPictures();
    const Size& size = getContentSize();
    for (int k = 0; k < kBellCount; ++k) {
        Sprite* bell = Sprite::createWithSpriteFrameName(kBellFramePrefix + std::to_string(pictures[k]) + ".png");
        if (!bell) {
            return false;
        }
        bell->setAnchorPoint(kBellAnchor);
        bell->setPosition(kBellPlaces[k].at(size, bell->getContentSize().height));
        // The tag is the bell's number, 1 to 4, which compareMusicOrder reads back. The tree's
        // child list keeps the bell alive; the bells array only points to it.
        addChild(bell, 0, k + 1);
        bells[k] = bell;
    }
    return true;
}

Sprite* MusicTree::getBell(int number) const {
    return number >= 1 && number <= kBellCount ? bells[number - 1] : nullptr;
}

MapLayer* MusicTree::mapLayer() const { return MapLayer::ofMap(getParent()); }

// Without a music box the tree keeps its solved state in its standing vine alone.
void MusicTree::update(float) {
    MapLayer* level = mapLayer();
    MusicBox* box = level ? level->getMusicBox() : nullptr;
    // Once the box is solved, bullets fly past the bells. The hero is checked here because
    // ringBellsWithBullets uses it without a test.
    if (!level || !level->getCat() || (box && box->getPass())) {
        return;
    }
    ringBellsWithBullets(level->getCat());
}

void MusicTree::ringBellsWithBullets(Cat* hero) {
    // Walks backwards because a hit takes its bullet out of the list. The test comes before the
    // decrement, so an empty list ends the loop at once.
    for (size_t i = hero->normalBullets.size(); i-- > 0;) {
        // Handling a hit may have shortened the list below this index.
        if (i >= hero->normalBullets.size()) {
            continue;
        }
        MagicBullet* bullet = hero->normalBullets.at(i);
        if (bullet->getBulletType() != MagicBullet::BULLET_HERO) {
            continue;
        }
        for (Sprite* bell : bells) {
            if (!bullet->getBoundingBox().intersectsRect(getBellBoundingBox(bell))) {
                continue;
            }
            bellRotate(bell, hero->getDir());
            // The extra reference keeps the bullet alive through both removals, so
            // removeFromParent is never called on a freed object.
            bullet->retain();
            compareMusicOrder(bell);
            hero->removeNormalBulletFromVector(bullet);
            bullet->removeFromParent();
            bullet->release();
            // One bullet rings one bell at most, the lowest-numbered it touches.
            break;
        }
    }
}

// A bell's box is in the tree's space, so its corner goes through world space into the map's;
// width and height are kept as they are.
Rect MusicTree::getBellBoundingBox(Sprite* bell) const {
    const Rect box = bell->getBoundingBox();
    Node* map = getParent();
    const Vec2 world = convertToWorldSpace(box.origin);
    const Vec2 origin = map ? map->convertToNodeSpace(world) : world;
    return Rect(origin.x, origin.y, box.size.width, box.size.height);
}

void MusicTree::bellRotate(Sprite* bell, Cat::DIR facing) {
    // A second hit restarts the swing from the current angle. As the targets are absolute, a
    // cut-off swing leaves no lasting tilt.
    bell->stopAllActions();
    const float sign = facing == Cat::DIR_LEFT ? 1.0f : -1.0f;
    Vector<FiniteTimeAction*> swing;
    for (const Swing& step : kBellSwing) {
        swing.pushBack(RotateTo::create(step.seconds, sign * step.degrees));
    }
    bell->runAction(Sequence::create(swing));
}

void MusicTree::compareMusicOrder(Sprite* bell) {
    MapLayer* level = mapLayer();
    Cat* hero = level ? level->getCat() : nullptr;
    // Rings made while the timer is running don't restart it.
    if (!isScheduled(&MusicTree::growCaneUpdate)) {
        Sprite* note = hero ? Global::addProgressMusicTime() : nullptr;
        if (note) {
            hero->addChild(note);
        }
        scheduleOnce(&MusicTree::growCaneUpdate, kPuzzleSeconds);
    }
    playMusicEffect(bell->getTag());
    // canGrowCane is asked only when the order step succeeds, and it must be, since growCane
    // relies on the ends it picks.
    if (typeBellOrderStep(typed, order, orderSymbolOf(bell->getTag())) && canGrowCane()) {
        AudioEngine::getInstance()->playEffect(kSolvedTune, false, 1, 0, 1);
        growCane();
    }
}

// On map 5 level 6, bell 3 reads notes[2] = 16 and plays "musictree/note16.mp3".
void MusicTree::playMusicEffect(int bell) {
    UserInfo* user = UserInfo::getInstance();
    const LevelNotes* row = rowOf(kLevelNotes, user->getPlayMapId(), user->getPlayLevelId());
    if (!row || bell < 1 || bell > kBellCount || row->notes[bell - 1] == 0) {
        return;
    }
    AudioEngine::getInstance()->playEffect(kNotePrefix + std::to_string(row->notes[bell - 1]) + ".mp3", false, 1, 0, 1);
}

bool MusicTree::canGrowCane() {
    MapLayer* level = mapLayer();
    if (!level || bridgeIndex < 0 || static_cast<size_t>(bridgeIndex) >= level->getCaneInfo().size()) {
        log("MusicTree: no bridge site %d for the tree's vine", bridgeIndex);
        return false;
    }
    // Solving and the timer both pass here, so a site gets no second vine.
    if (level->getCaneInfo()[bridgeIndex].grown) {
        return false;
    }
    const bool facesLeft = level->getCat() && level->getCat()->getDir() == Cat::DIR_LEFT;
    TileObjectGroup* group = level->getMap()->getObjectGroup(kBridgeGroup);
    for (const Value& entry : group ? group->getObjects() : ValueVector()) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        if (integerOf(object, "name") == bridgeIndex) {
            // The end on the side the hero faces becomes the vine's end and the other its start:
            // facing left, the "left" object gives end. Without a hero, facing right is assumed.
            const bool isLeft = textOf(object, "type") == "left";
            (isLeft == facesLeft ? end : start) = pointOf(object);
        }
    }
    dir = facesLeft ? 1 : 0;
    return true;
}

void MusicTree::growCane() {
    MapLayer* level = mapLayer();
    MusicBox* box = level ? level->getMusicBox() : nullptr;
    if (!level || (box && box->getPass())) {
        return;
    }
    if (box) {
        box->setPass(true);
    }
    if (level->getCat()) {
        level->getCat()->removeChildByTag(kMusicTimerTag);
    }
    // This only starts the actions, so the tree and its fields are still there for the call below.
    treeDisappear();
    Cane::grow(level, kMusicTreeType, bridgeIndex, start, end, dir);
}

// Solved in time, the tree is gone before this could fire; the guard is for a tree kept alive.
void MusicTree::growCaneUpdate(float) {
    // The hero's facing is read now, when the time is up, not at the first ring.
    if (canGrowCane()) {
        growCane();
    }
}

// The card drops after the 1 s shrink and before RemoveSelf, because dropMoonCard needs the tree's
// parent and position.
void MusicTree::treeDisappear() {
    runAction(Sequence::create(ScaleTo::create(kShrinkSeconds, kShrunkScale),
                               CallFunc::create([this]() { dropMoonCard(); }), FadeOut::create(kFadeSeconds),
                               RemoveSelf::create()));
}

void MusicTree::dropMoonCard() {
    UserInfo* user = UserInfo::getInstance();
    if (user->getPlayMapId() != kMoonCardLevel[0] || user->getPlayLevelId() != kMoonCardLevel[1] ||
        user->isMagicMaster(Global::MAGIC_MOON) || !getParent()) {
        return;
    }
    if (MagicCard* card = MagicCard::create(Global::MAGIC_MOON)) {
        // The card hangs on the tree's parent, so it outlives the tree.
        getParent()->addChild(card, kMoonCardZOrder);
        card->setPosition(getPosition() + kMoonCardOffset);
        card->fallToFloor();
    }
}

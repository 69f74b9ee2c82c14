#include "stage/MapLayer.h"

#include "base/Log.h"
#include "core/UserInfo.h"
#include "mechanisms/CastleFire.h"
#include "mechanisms/Diary.h"
#include "mechanisms/Greedy.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/MusicTree.h"
#include "mechanisms/StonePuzzle.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const char* const kItemsGroup = "items";
const int kItemZOrder = 10;
const int kPuzzleStoneTag = 101;
const int kMusicBoxTag = 102;
const int kMusicTreeZOrder = 7;
const Vec2 kMusicTreeAnchor(1, 0);
const Vec2 kMusicTreeOffset(200, -10);
const int kCastleFireZOrder = 4;
const float kCastleFireScale = 1.5f;
const float kCastleFireLift = 12.5f;

struct CatHeadKind {
    const char* selfType;
    CatHead::TYPE type;
};

const CatHeadKind kCatHeadKinds[] = {
    {"tree", CatHead::TYPE_TREE}, {"soil", CatHead::TYPE_SOIL}, {"thorn", CatHead::TYPE_THORN}};

// On these maps a head in a tree stands on the tree's top rather than in it.
const int kSeatedTreeHeadMaps[] = {3, 8};

}  // namespace

void MapLayer::addItem() {
    const UserInfo::GAME_MODE mode = UserInfo::getInstance()->getGameMode();
    const bool riskMode = mode == UserInfo::MODE_RISK;
    for (const Value& entry : objectsOf(map, kItemsGroup)) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& item = entry.asValueMap();
        const std::string type = textOf(item, "type");
        if (type == "puzzle") {
            addPuzzleStone(item);
        } else if (type == "catHead") {
            addCatHead(item);
        } else if (type == "musicTree") {
            addMusicTree(item, riskMode);
        } else if (type == "musicBox") {
            if (riskMode) {
                addMusicBox(item);
            }
        } else if (type == "greedy") {
            addGreedy(item);
        } else if (type == "disappearFloor") {
            if (textOf(item, "name") == "box") {
                addDisappearBox(item);
            }
        } else if (type == "jumpOrderFloor") {
            if (riskMode) {
                addJumpOrderFloor(item);
            }
        } else if (type == "fire") {
            addCastleFire(item);
        } else if (type == "diary") {
            addDiary(item);
        } else if (type == "strategy") {
            setStrategyRange(item);
        } else if (type == "endPos") {
            endPosX = static_cast<float>(integerOf(item, "x"));
        }
    }
}

void MapLayer::addPuzzleStone(const ValueMap& item) {
    StonePuzzle* stone = StonePuzzle::create(textOf(item, "name"));
    if (!stone) {
        log("MapLayer: puzzle stone \"%s\" skipped", textOf(item, "name").c_str());
        return;
    }
    map->addChild(stone, kItemZOrder, kPuzzleStoneTag);
    stone->setPosition(pointOf(item) + Vec2(0, halfHeightOf(stone)));
    clickItems.pushBack(stone);
}

void MapLayer::addCatHead(const ValueMap& item) {
    const std::string selfType = textOf(item, "selfType");
    const CatHeadKind* kind = nullptr;
    for (const CatHeadKind& entry : kCatHeadKinds) {
        if (selfType == entry.selfType) {
            kind = &entry;
        }
    }
    CatHead* head = kind ? CatHead::create(kind->type, integerOf(item, "cardId"), textOf(item, "cardName"),
                                           textOf(item, "fallType"))
                         : nullptr;
    if (!head) {
        log("MapLayer: cat head of type \"%s\" at x %d skipped", selfType.c_str(), integerOf(item, "x"));
        return;
    }
    map->addChild(head, kItemZOrder);
    const bool seated = kind->type == CatHead::TYPE_TREE && tableHas(kSeatedTreeHeadMaps, mapId);
    head->setPosition(pointOf(item) + Vec2(0, seated ? halfHeightOf(head) : 0));
    catHeads.pushBack(head);
}

void MapLayer::addMusicTree(const ValueMap& item, bool placesTree) {
    ++musicTreeCount;
    if (!placesTree) {
        return;
    }
    MusicTree* tree = MusicTree::create(textOf(item, "musicOrder"), integerOf(item, "bridgeName"));
    if (!tree) {
        log("MapLayer: music tree at x %d skipped", integerOf(item, "x"));
        return;
    }
    tree->setAnchorPoint(kMusicTreeAnchor);
    map->addChild(tree, kMusicTreeZOrder);
    tree->setPosition(pointOf(item) + kMusicTreeOffset);
}

void MapLayer::addMusicBox(const ValueMap& item) {
    MusicBox* box = MusicBox::create(textOf(item, "musicPath"));
    if (!box) {
        log("MapLayer: music box at x %d skipped", integerOf(item, "x"));
        return;
    }
    map->addChild(box, kItemZOrder, kMusicBoxTag);
    box->setPosition(pointOf(item) + Vec2(0, halfHeightOf(box)));
    clickItems.pushBack(box);
}

void MapLayer::addGreedy(const ValueMap& item) {
    Greedy* greedy = Greedy::create();
    if (!greedy) {
        log("MapLayer: NPC at x %d skipped", integerOf(item, "x"));
        return;
    }
    map->addChild(greedy, kItemZOrder);
    greedy->setPosition(pointOf(item));
}

void MapLayer::addDisappearBox(const ValueMap& item) {
    const Size size = sizeOf(item);
    PhysicsBody* body = PhysicsBody::createEdgeBox(size, kFloorMaterial, kFloorEdgeWidth);
    if (!body) {
        log("MapLayer: disappearing box at x %d skipped", integerOf(item, "x"));
        return;
    }
    Sprite* box = addFloorNode(body, centreOfBox(item));
    box->setContentSize(size);
    box->setName(textOf(item, "coordinate"));
    disappearBoxes.pushBack(box);
}

void MapLayer::addJumpOrderFloor(const ValueMap& item) {
    const std::string name = textOf(item, "name");
    if (name == "order") {
        targetOrder = textOf(item, "jumpOrder");
    } else if (name == "floor") {
        Sprite* floor = Sprite::create();
        floor->setContentSize(sizeOf(item));
        map->addChild(floor, kItemZOrder, integerOf(item, "id"));
        floor->setPosition(centreOfBox(item));
        orderFloors.pushBack(floor);
        orderFloorClips.push_back(textOf(item, "musicPath"));
    }
}

void MapLayer::addCastleFire(const ValueMap& item) {
    CastleFire* torch = CastleFire::create();
    if (!torch) {
        log("MapLayer: castle torch at x %d skipped", integerOf(item, "x"));
        return;
    }
    const float lift = halfHeightOf(torch) + kCastleFireLift;
    torch->setScale(kCastleFireScale);
    map->addChild(torch, kCastleFireZOrder);
    torch->setPosition(pointOf(item) + Vec2(0, lift));
}

void MapLayer::addDiary(const ValueMap& item) {
    const int page = integerOf(item, "id");
    if (UserInfo::getInstance()->isDiaryOwn(page)) {
        return;
    }
    Diary* diary = Diary::create(page);
    if (!diary) {
        log("MapLayer: diary page %d skipped", page);
        return;
    }
    map->addChild(diary, kItemZOrder);
    diary->setPosition(pointOf(item) + Vec2(0, halfHeightOf(diary)));
}

void MapLayer::setStrategyRange(const ValueMap& item) {
    const std::string name = textOf(item, "name");
    const float x = static_cast<float>(integerOf(item, "x"));
    if (name == "start") {
        strategyStartX = x;
    } else if (name == "end") {
        strategyEndX = x;
    }
}

#include "stage/MapLayer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "mechanisms/Cane.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/TypedOrder.h"
#include "resources/AnimationCache.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const int kMusicBoxTag = 102;
const int kMusicTimerTag = 3;
const float kMusicPuzzleSeconds = 180;
const char* const kSolvedTune = "musictree/bgm0-0.mp3";
const char* const kHiddenFloor = "floor";
const int kSwappedFloorZOrder = 8;
const float kJumpFloorFadeSeconds = 0.5f;
const float kMazeFloorFadeSeconds = 2;
const float kJumpProbeDrop = 5;
const float kMazeProbeDrop = 7;
const float kBoxProbeDrop = 10;
const char* const kStepMark = "m0041.png";
const float kStepMarkFadeSeconds = 0.1f;
const char* const kMazeGroup = "maze";
const char* const kBridgeGroup = "bridge";
const int kPlateBridgeSite = 6;
const char* const kPlateBridgeType = "button";
const char* const kBoxAnimation = "floorDisappear";
// The cells that look gone at once; the rest go with the box.
const size_t kFadedBoxCells = 4;
const uint8_t kFadedCellOpacity = 1;
const size_t kMaxEntryDigits = 9;

bool isJumpOrderLevel(int mapId, int levelId) {
    const SplitLevel* split = splitLevelOf(mapId, levelId);
    return split && !split->splitsInRunningMode;
}

// Only the maze levels hold their enemies back in running mode too.
bool isMazeLevel(int mapId, int levelId) {
    const SplitLevel* split = splitLevelOf(mapId, levelId);
    return split && split->splitsInRunningMode;
}

void playPuzzleSound(const std::string& path) {
    if (!path.empty()) {
        AudioEngine::getInstance()->playEffect(path, false, 1, 0, 1);
    }
}

struct BoxCell {
    Vec2 cell;
    uint32_t gid;
};

// Reads "x<column>y<row>g<gid>" at text[at]; false for anything else.
bool readNumber(const std::string& text, size_t& at, char letter, uint32_t& value) {
    if (at >= text.size() || text[at] != letter) {
        return false;
    }
    const size_t first = ++at;
    while (at < text.size() && at - first < kMaxEntryDigits && text[at] >= '0' && text[at] <= '9') {
        ++at;
    }
    if (at == first) {
        return false;
    }
    value = static_cast<uint32_t>(std::strtoul(text.substr(first, at - first).c_str(), nullptr, 10));
    return true;
}

// The complete entries of a box's coordinate text, each closed by a comma; a malformed one is
// logged and skipped.
std::vector<BoxCell> boxCellsOf(const std::string& text) {
    std::vector<BoxCell> cells;
    size_t begin = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', begin)) {
        const std::string entry = text.substr(begin, comma - begin);
        size_t at = 0;
        uint32_t column = 0;
        uint32_t row = 0;
        uint32_t gid = 0;
        if (readNumber(entry, at, 'x', column) && readNumber(entry, at, 'y', row) && readNumber(entry, at, 'g', gid) &&
            at == entry.size()) {
            cells.push_back({Vec2(static_cast<float>(column), static_cast<float>(row)), gid});
        } else {
            log("MapLayer: box cell \"%s\" skipped", entry.c_str());
        }
        begin = comma + 1;
    }
    return cells;
}

bool isInLayer(const TileLayer* layer, const Vec2& cell) {
    const Size& size = layer->getLayerSize();
    return cell.x < size.width && cell.y < size.height;
}

}  // namespace

MusicBox* MapLayer::getMusicBox() const {
    for (Sprite* item : clickItems) {
        if (item->getTag() == kMusicBoxTag) {
            return dynamic_cast<MusicBox*>(item);
        }
    }
    return nullptr;
}

bool MapLayer::isMusicPuzzlePassed() const {
    const MusicBox* box = getMusicBox();
    return box ? box->getPass() : musicPuzzlePassed;
}

void MapLayer::startMusicTimer(void (MapLayer::*timeout)(float)) {
    if (isScheduled(timeout)) {
        return;
    }
    if (Sprite* note = Global::addProgressMusicTime()) {
        cat->addChild(note);
    }
    scheduleOnce(timeout, kMusicPuzzleSeconds);
}

void MapLayer::passMusicPuzzle() {
    musicPuzzlePassed = true;
    if (MusicBox* box = getMusicBox()) {
        box->setPass(true);
    }
    cat->removeChildByTag(kMusicTimerTag);
}

void MapLayer::jumpOrderFloor() {
    if (!isJumpOrderLevel(mapId, levelId) || isMusicPuzzlePassed()) {
        return;
    }
    const Vec2 probe(cat->getPositionX(), cat->getPositionY() - kJumpProbeDrop);
    bool onFloor = false;
    for (size_t i = 0; i < orderFloors.size(); ++i) {
        Sprite* floor = orderFloors.at(i);
        if (!floor->getBoundingBox().containsPoint(probe)) {
            continue;
        }
        if (!onOrderFloor) {
            onOrderFloor = true;
            compareJumpOrder(floor);
            if (Sprite* mark = Sprite::createWithSpriteFrameName(kStepMark)) {
                floor->addChild(mark);
                mark->setPosition(floor->getContentSize().width / 2, floor->getContentSize().height / 2);
                mark->runAction(Sequence::create(FadeOut::create(kStepMarkFadeSeconds), RemoveSelf::create()));
            }
            playPuzzleSound(i < orderFloorClips.size() ? orderFloorClips[i] : std::string());
            if (isMusicPuzzlePassed()) {
                removeOrderFloors();
                return;
            }
        }
        onFloor = true;
    }
    if (!onFloor) {
        onOrderFloor = false;
    }
}

void MapLayer::compareJumpOrder(Sprite* floor) {
    startMusicTimer(&MapLayer::passJumpMusicBox);
    if (!typeOrderStep(typedOrder, targetOrder, orderSymbolOf(floor->getTag()))) {
        return;
    }
    passMusicPuzzle();
    playPuzzleSound(kSolvedTune);
    fadeInFloor(kJumpFloorFadeSeconds, true);
}

void MapLayer::passJumpMusicBox(float) {
    if (isMusicPuzzlePassed()) {
        return;
    }
    passMusicPuzzle();
    fadeInFloor(kJumpFloorFadeSeconds, true);
}

void MapLayer::fadeInFloor(float seconds, bool showsAfterSwap) {
    TileLayer* floor = map->getLayer(kHiddenFloor);
    if (!floor) {
        log("MapLayer: no layer \"%s\" to swap in", kHiddenFloor);
        return;
    }
    floor->setLocalZOrder(kSwappedFloorZOrder);
    floor->setVisible(true);
    floor->setOpacity(0);
    floor->runAction(Sequence::create(FadeIn::create(seconds),
                                      CallFunc::create([this, showsAfterSwap]() { swapFloor(showsAfterSwap); })));
}

void MapLayer::swapFloor(bool showsAfterSwap) {
    UserInfo* user = UserInfo::getInstance();
    if (TileLayer* played = map->getLayer(user->getPlayFloor())) {
        played->setVisible(false);
    }
    user->setPlayFloor(kHiddenFloor);
    if (showsAfterSwap) {
        if (TileLayer* floor = map->getLayer(kHiddenFloor)) {
            floor->setVisible(true);
            floor->setOpacity(255);
        }
    }
    if (const SplitLevel* split = splitLevelOf(mapId, levelId)) {
        addEnemyAfterPosX(split->splitX);
    }
}

void MapLayer::removeOrderFloors() {
    for (size_t i = orderFloors.size(); i-- > 0;) {
        Sprite* floor = orderFloors.at(i);
        floor->retain();
        orderFloors.erase(i);
        floor->removeFromParent();
        floor->release();
    }
}

void MapLayer::compareButtomMusicOrder(ButtonMusic* plate) {
    if (!plate || isMusicPuzzlePassed()) {
        return;
    }
    startMusicTimer(&MapLayer::passButtonMusicBox);
    if (!typeOrderStep(typedButtonOrder, targetButtonOrder, orderSymbolOf(plate->getTag()))) {
        return;
    }
    passMusicPuzzle();
    playPuzzleSound(kSolvedTune);
    growCane();
}

void MapLayer::passButtonMusicBox(float) {
    if (isMusicPuzzlePassed()) {
        return;
    }
    passMusicPuzzle();
    growCane();
}

void MapLayer::growCane() {
    if (static_cast<size_t>(kPlateBridgeSite) >= caneInfos.size()) {
        log("MapLayer: no bridge site %d for the plates' vine", kPlateBridgeSite);
        return;
    }
    if (caneInfos[kPlateBridgeSite].grown) {
        return;
    }
    const ValueMap* leftEnd = nullptr;
    const ValueMap* otherEnd = nullptr;
    const ValueVector sites = objectsOf(map, kBridgeGroup);
    for (const Value& entry : sites) {
        if (entry.getType() != Value::Type::MAP || integerOf(entry.asValueMap(), "name") != kPlateBridgeSite) {
            continue;
        }
        (textOf(entry.asValueMap(), "type") == "left" ? leftEnd : otherEnd) = &entry.asValueMap();
    }
    if (!leftEnd || !otherEnd) {
        log("MapLayer: bridge site %d lacks an end", kPlateBridgeSite);
        return;
    }
    const bool facesLeft = cat->getDir() == Cat::DIR_LEFT;
    const Vec2 start = pointOf(facesLeft ? *otherEnd : *leftEnd);
    const Vec2 end = pointOf(facesLeft ? *leftEnd : *otherEnd);
    Cane::grow(this, kPlateBridgeType, kPlateBridgeSite, start, end, facesLeft ? 1 : 0);
}

void MapLayer::addMaze() {
    if (!isMazeLevel(mapId, levelId)) {
        return;
    }
    for (const Value& entry : objectsOf(map, kMazeGroup)) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& object = entry.asValueMap();
        const std::string type = textOf(object, "type");
        if (type == "order") {
            targetOrder = textOf(object, "name");
        } else if (type == "floor") {
            Sprite* floor = Sprite::create();
            map->addChild(floor);
            floor->setContentSize(sizeOf(object));
            floor->setPosition(centreOfBox(object));
            floor->setName(textOf(object, "name"));
            orderFloors.pushBack(floor);
        }
    }
}

void MapLayer::mazeOrderFloor() {
    if (!isMazeLevel(mapId, levelId) || mazeSolved) {
        return;
    }
    const Vec2 probe(cat->getPositionX(), cat->getPositionY() - kMazeProbeDrop);
    bool onFloor = false;
    for (size_t i = 0; i < orderFloors.size() && !mazeSolved; ++i) {
        Sprite* floor = orderFloors.at(i);
        if (!floor->getBoundingBox().containsPoint(probe)) {
            continue;
        }
        if (!onOrderFloor) {
            onOrderFloor = true;
            compareMazeOrder(floor);
        }
        onFloor = true;
    }
    if (!onFloor) {
        onOrderFloor = false;
    }
}

// A floor without a name is no step.
void MapLayer::compareMazeOrder(Sprite* floor) {
    const std::string& name = floor->getName();
    if (name.empty() || !typeOrderStep(typedOrder, targetOrder, name.front())) {
        return;
    }
    removeOrderFloors();
    mazeSolved = true;
    fadeInFloor(kMazeFloorFadeSeconds, false);
}

void MapLayer::floorDisappear() {
    const Vec2 probe(cat->getPositionX(), cat->getPositionY() - kBoxProbeDrop);
    for (Sprite* box : disappearBoxes) {
        if (!box->getBoundingBox().containsPoint(probe)) {
            continue;
        }
        floorDisappearing = true;
        floorDisappear(box);
        Animation* crumble = AnimationCache::getInstance()->getAnimation(kBoxAnimation);
        CallFunc* rewrite = CallFunc::create([this, box]() { rewriteBoxTiles(box); });
        if (crumble) {
            box->runAction(Sequence::create(Animate::create(crumble), rewrite));
        } else {
            log("MapLayer: no animation \"%s\"; the box goes at once", kBoxAnimation);
            box->runAction(rewrite);
        }
        return;
    }
}

void MapLayer::floorDisappear(Sprite* box) {
    TileLayer* floor = map->getLayer(UserInfo::getInstance()->getPlayFloor());
    if (!floor) {
        return;
    }
    const std::vector<BoxCell> cells = boxCellsOf(box->getName());
    for (size_t i = 0; i < cells.size() && i < kFadedBoxCells; ++i) {
        Sprite* tile = isInLayer(floor, cells[i].cell) ? floor->getTileAt(cells[i].cell) : nullptr;
        if (tile) {
            tile->setOpacity(kFadedCellOpacity);
        } else {
            log("MapLayer: box cell (%g, %g) holds no tile", cells[i].cell.x, cells[i].cell.y);
        }
    }
}

void MapLayer::rewriteBoxTiles(Sprite* box) {
    if (TileLayer* floor = map->getLayer(UserInfo::getInstance()->getPlayFloor())) {
        for (const BoxCell& cell : boxCellsOf(box->getName())) {
            if (isInLayer(floor, cell.cell)) {
                floor->setTileGID(cell.gid, cell.cell);
            } else {
                log("MapLayer: box cell (%g, %g) outside the floor skipped", cell.cell.x, cell.cell.y);
            }
        }
    }
    box->retain();
    disappearBoxes.eraseObject(box);
    box->removeFromParent();
    box->release();
    floorDisappearing = false;
}
